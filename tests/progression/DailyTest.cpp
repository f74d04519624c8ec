// The daily calendar's rules with a fixed today: the day index, month ends and the leap day, the
// grid of a page, the looks of its cells, the day picked by itself and the day offered next, the
// star bar, and the check of a profile's statuses.
#include "progression/DailyRules.h"

#include <gtest/gtest.h>

using namespace std::chrono;
using namespace DateTimeHelpers;

// GCC 12 cannot print a date yet.
namespace std::chrono {
inline void PrintTo(const year_month_day& d, std::ostream* os) {
    *os << static_cast<int>(d.year()) << '-' << static_cast<unsigned>(d.month()) << '-' << static_cast<unsigned>(d.day());
}
} // namespace std::chrono

namespace {

std::string Text(Date d) { return ::testing::PrintToString(d); }

DailyDatas Empty() {
    DailyDatas data;
    data.FillDaySlots();
    return data;
}

void Solve(DailyDatas& data, Date from, Date to, bool isDraw1 = true) {
    auto& list = isDraw1 ? data.Draw1Statuses : data.Draw3Statuses;
    for (Date d = from; d <= to; d = AddDays(d, 1)) list[static_cast<std::size_t>(DayIndex(d))] = DayStatus::done;
}

} // namespace

TEST(DailyTest, DayIndexMonthLengthsAndTheGridOfAPage) {
    const struct {
        Date date;
        int index, days;
    } days[] = {
        {2026y / 1 / 1, 0, 31},    {2026y / 12 / 31, 371, 31}, {2024y / 2 / 29, 59, 29}, {2026y / 2 / 28, 58, 28},
        {2100y / 2 / 1, 31, 28},   {2000y / 2 / 1, 31, 29},    {2026y / 3 / 1, 62, 31},  {2026y / 4 / 30, 122, 30},
    };
    for (const auto& d : days) {
        EXPECT_EQ(DayIndex(d.date), d.index) << Text(d.date);
        EXPECT_EQ(DaysInMonth(d.date), d.days) << Text(d.date);
    }
    const struct {
        Date first;
        int startDayOfWeek;
        Date gridStart;
    } grids[] = {
        {2026y / 3 / 1, 0, 2026y / 3 / 1},     // a Sunday: no days of February shown
        {2026y / 3 / 1, 1, 2026y / 2 / 23},    // a grid from Monday
        {2027y / 1 / 1, 0, 2026y / 12 / 27},   // a Friday: the grid starts in the old year
        {2024y / 3 / 1, 0, 2024y / 2 / 25},    // after a leap day
    };
    for (const auto& g : grids) EXPECT_EQ(DailyRules::GridStart(g.first, g.startDayOfWeek), g.gridStart) << Text(g.first);
    EXPECT_EQ(LastDayOfPreviousMonth(2024y / 3 / 15), 2024y / 2 / 29);
    EXPECT_EQ(LastDayOfPreviousMonth(2027y / 1 / 1), 2026y / 12 / 31);
    EXPECT_EQ(AddMonths(2026y / 3 / 31, -1), 2026y / 2 / 28);
    EXPECT_EQ(MonthDiff(2027y / 1 / 1, 2026y / 12 / 31), 1);
}

TEST(DailyTest, CellsAreClosedAfterTodayAndHiddenOutsideTheirMonth) {
    DailyDatas data = Empty();
    Solve(data, 2026y / 3 / 3, 2026y / 3 / 3);
    const Date today = 2026y / 3 / 15;
    const struct {
        Date cell;
        Date page;
        bool current;
        DayCellLook look;
    } cases[] = {
        {2026y / 3 / 20, 2026y / 3 / 1, true, DayCellLook::Disable},
        {2026y / 3 / 15, 2026y / 3 / 1, true, DayCellLook::UndoneCheckMark},
        {2026y / 3 / 3, 2026y / 3 / 1, true, DayCellLook::DoneCheckMark},
        {2026y / 4 / 1, 2026y / 3 / 1, true, DayCellLook::Hidden},
        {2026y / 2 / 28, 2026y / 3 / 1, true, DayCellLook::Hidden},
        {2026y / 2 / 28, 2026y / 2 / 1, false, DayCellLook::UndoneCheckMark},  // every day of last month is open
        {2026y / 2 / 20, 2026y / 2 / 1, false, DayCellLook::UndoneCheckMark},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DailyRules::Look(data, true, c.cell, c.page, c.current, false, today), c.look) << Text(c.cell);
    // The same mark in the other draw mode is a separate day.
    EXPECT_EQ(DailyRules::Look(data, false, 2026y / 3 / 3, 2026y / 3 / 1, true, false, today), DayCellLook::UndoneCheckMark);
}

TEST(DailyTest, TheScreenPicksTheLatestUnsolvedDayWithinRange) {
    const Date today = 2026y / 3 / 15;
    DailyDatas data = Empty();
    Solve(data, 2026y / 3 / 1, 2026y / 3 / 14);
    Solve(data, 2026y / 2 / 20, 2026y / 2 / 28);
    EXPECT_EQ(DailyRules::AutoPickDate(data, true, today, 1), today);
    EXPECT_EQ(DailyRules::AutoPickDate(data, true, LastDayOfPreviousMonth(today), 0), 2026y / 2 / 19);

    Solve(data, 2026y / 2 / 1, 2026y / 3 / 15);
    EXPECT_EQ(DailyRules::AutoPickDate(data, true, today, 1), today) << "all solved: today";
    EXPECT_EQ(DailyRules::AutoPickDate(data, true, 2026y / 2 / 28, 0), 2026y / 2 / 28);
}

TEST(DailyTest, TheDayOfferedAfterAWin) {
    const Date today = 2026y / 3 / 15;
    DailyDatas data = Empty();
    Solve(data, 2026y / 3 / 1, 2026y / 3 / 3);
    EXPECT_EQ(DailyRules::ContinueDay(data, true, 2026y / 3 / 3, today), std::optional<Date>(2026y / 3 / 4));
    // Winning today: tomorrow is not offered, the latest open day is.
    Solve(data, 2026y / 3 / 15, 2026y / 3 / 15);
    EXPECT_EQ(DailyRules::ContinueDay(data, true, today, today), std::optional<Date>(2026y / 3 / 14));
    // Everything of both months solved: nothing left.
    Solve(data, 2026y / 2 / 1, 2026y / 3 / 15);
    EXPECT_EQ(DailyRules::ContinueDay(data, true, 2026y / 3 / 3, today), std::nullopt);
    // The other draw mode has its own days.
    EXPECT_EQ(DailyRules::ContinueDay(data, false, 2026y / 3 / 3, today), std::optional<Date>(2026y / 3 / 4));
    // The turn of the year: after winning 31 December on 1 January, 1 January is offered.
    DailyDatas newYear = Empty();
    Solve(newYear, 2026y / 12 / 31, 2026y / 12 / 31);
    EXPECT_EQ(DailyRules::ContinueDay(newYear, true, 2026y / 12 / 31, 2027y / 1 / 1), std::optional<Date>(2027y / 1 / 1));
}

TEST(DailyTest, TheStarBarCountsTheMonthsSolvedDays) {
    DailyDatas data = Empty();
    EXPECT_EQ(DailyRules::SolvedInMonth(data, true, 2026y / 3 / 1), 0);
    Solve(data, 2026y / 3 / 1, 2026y / 3 / 31);
    EXPECT_EQ(DailyRules::SolvedInMonth(data, true, 2026y / 3 / 9), DailyRules::StarDays) << "31 clamped to 30";
    Solve(data, 2024y / 2 / 1, 2024y / 2 / 29);
    EXPECT_EQ(DailyRules::SolvedInMonth(data, true, 2024y / 2 / 1), 29);
    EXPECT_EQ(DailyRules::SolvedInMonth(data, false, 2026y / 3 / 1), 0);
}

TEST(DailyTest, ImpossibleStatusesAreSetRight) {
    const Date today = 2026y / 6 / 1;
    DailyDatas shortList;
    shortList.Draw1Statuses.assign(10, DayStatus::done);
    shortList.Draw3Statuses.assign(500, DayStatus::undone);
    shortList.CurrentYear = 2026;
    auto notes = DailyRules::CheckProfile(shortList, today);
    EXPECT_EQ(shortList.Draw1Statuses.size(), DailyDatas::DaySlots);
    EXPECT_EQ(shortList.Draw3Statuses.size(), DailyDatas::DaySlots);
    EXPECT_EQ(shortList.Draw1Statuses[9], DayStatus::done) << "the days that were there are kept";
    EXPECT_EQ(notes.size(), 2u);

    DailyDatas ghost = Empty();
    ghost.CurrentYear = 2026;
    ghost.Draw1Statuses[DailyDatas::DaySlot(2, 30)] = DayStatus::done;
    ghost.Draw3Statuses[DailyDatas::DaySlot(4, 31)] = DayStatus::done;
    ghost.Draw1Statuses[DailyDatas::DaySlot(2, 29)] = DayStatus::done;  // a leap year's day: kept
    notes = DailyRules::CheckProfile(ghost, today);
    EXPECT_EQ(notes.size(), 2u);
    EXPECT_EQ(ghost.Draw1Statuses[DailyDatas::DaySlot(2, 30)], DayStatus::undone);
    EXPECT_EQ(ghost.Draw3Statuses[DailyDatas::DaySlot(4, 31)], DayStatus::undone);
    EXPECT_EQ(ghost.Draw1Statuses[DailyDatas::DaySlot(2, 29)], DayStatus::done);

    DailyDatas future = Empty();
    future.CurrentYear = 2031;
    future.Draw1Statuses[3] = DayStatus::done;
    notes = DailyRules::CheckProfile(future, today);
    EXPECT_EQ(notes.size(), 1u);
    EXPECT_EQ(future.CurrentYear, 2026);
    EXPECT_EQ(future.Draw1Statuses[3], DayStatus::undone);

    DailyDatas sound = Empty();
    sound.CurrentYear = 2026;
    EXPECT_TRUE(DailyRules::CheckProfile(sound, today).empty());
}
