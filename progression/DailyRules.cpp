/*
 * Holds the rules of the daily calendar: which day to offer, which cells can be picked, how they
 * look and how many days of a month are solved. Draw 1 and draw 3 keep separate lists of day
 * statuses, and isDraw1 chooses between them throughout. Most questions go through StatusOf, which
 * reads a day without a slot as undone. CheckProfile is the one function here that changes the
 * data; the others only read it.
 */
#include "progression/DailyRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

using namespace DateTimeHelpers;

// An invalid date or an index outside the list gives undone, so callers may pass any date and a
// list of any length.
DayStatus DailyRules::StatusOf(const DailyDatas& data, bool isDraw1, Date date) {
    if (!date.ok()) return DayStatus::undone;
    const auto& list = isDraw1 ? data.Draw1Statuses : data.Draw3Statuses;
    const int index = DayIndex(date);
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return DayStatus::undone;
    return list[static_cast<std::size_t>(index)];
}

// Walks back one day at a time from start until the month difference exceeds range. With start 15
// March and range 1 the last day tried is 1 February. If all those days are done, start itself is
// returned, so the result may be a solved day.
DailyRules::Date DailyRules::AutoPickDate(const DailyDatas& data, bool isDraw1, Date start, int range) {
    for (Date candidate = start; std::abs(MonthDiff(start, candidate)) <= range; candidate = AddDays(candidate, -1))
        if (StatusOf(data, isDraw1, candidate) == DayStatus::undone) return candidate;
    return start;
}

// Prefers the day after the one just won, provided it is not in the future and still undone.
// Otherwise it searches from today back to the first of the previous month. Won on 10 May with
// today 12 May: 11 May is tried first, then 12, 11, 10 and so on. No value means that all of these
// are done.
std::optional<DailyRules::Date> DailyRules::ContinueDay(const DailyDatas& data, bool isDraw1, Date won, Date today) {
    const Date next = AddDays(won, 1);
    if (next <= today && StatusOf(data, isDraw1, next) == DayStatus::undone) return next;
    for (Date candidate = today; std::abs(MonthDiff(today, candidate)) <= 1; candidate = AddDays(candidate, -1))
        if (StatusOf(data, isDraw1, candidate) == DayStatus::undone) return candidate;
    return std::nullopt;
}

int DailyRules::SolvedInMonth(const DailyDatas& data, bool isDraw1, Date monthDate) {
    const auto& list = isDraw1 ? data.Draw1Statuses : data.Draw3Statuses;
    const int first = DayIndex(GetYearMonthStart(monthDate));
    int count = 0;
    // All 31 slots of the month, as the table keeps them (slots of days that do not exist stay undone).
    for (int i = first; i < first + 31; ++i)
        if (i >= 0 && static_cast<std::size_t>(i) < list.size() && list[static_cast<std::size_t>(i)] == DayStatus::done)
            ++count;
    // A month with more solved days than StarDays still counts as StarDays.
    return std::clamp(count, 0, StarDays);
}

DailyRules::Date DailyRules::GridStart(Date monthFirst, int startDayOfWeek) {
    // Counts the days from the start of the week to the first of the month. With weekday 2 and a
    // week starting on 1 it goes back 1 day; weekday 0 gives -1, which becomes 6, so the grid
    // never starts after the first.
    int back = DayOfWeek(monthFirst) - startDayOfWeek;
    if (back < 0) back += 7;
    return AddDays(monthFirst, -back);
}

bool DailyRules::IsPickable(Date cell, Date pageMonth, bool isCurrentMonthPage, bool forwardPickOnly, Date today) {
    if (!IsSameYearMonth(cell, pageMonth)) return false;
    if (forwardPickOnly && IsPast(cell, today)) return false;
    // Days still to come cannot be played (their deals are tomorrow's).
    if (isCurrentMonthPage && cell.day() > today.day()) return false;
    if (MonthDiff(cell, today) > 0) return false;
    return true;
}

DayCellLook DailyRules::Look(const DailyDatas& data, bool isDraw1, Date cell, Date pageMonth, bool isCurrentMonthPage,
                             bool forwardPickOnly, Date today) {
    // Cells of neighbouring months, which fill up the grid, are hidden, while days of this month
    // that cannot be picked stay visible as disabled. The done mark is reached only by pickable
    // cells, so a solved day that cannot be picked looks disabled too.
    if (!IsPickable(cell, pageMonth, isCurrentMonthPage, forwardPickOnly, today))
        return IsSameYearMonth(cell, pageMonth) ? DayCellLook::Disable : DayCellLook::Hidden;
    return StatusOf(data, isDraw1, cell) == DayStatus::done ? DayCellLook::DoneCheckMark : DayCellLook::UndoneCheckMark;
}

// Repairs the profile in place and returns one note per kind of repair; an empty result means
// nothing was changed. The length is corrected first, because the slot access further down relies
// on a full list.
std::vector<std::string> DailyRules::CheckProfile(DailyDatas& data, Date today) {
    std::vector<std::string> notes;
    for (auto [name, list] : {std::pair{"Draw1Statuses", &data.Draw1Statuses}, std::pair{"Draw3Statuses", &data.Draw3Statuses}}) {
        if (list->size() != DailyDatas::DaySlots) {
            notes.push_back(fmt::format("dailyDatas.{} holds {} days, not {}; padded or cut", name, list->size(),
                                        DailyDatas::DaySlots));
            // Existing entries at the front are kept; added ones start as undone.
            list->resize(DailyDatas::DaySlots, DayStatus::undone);
        }
        int cleared = 0;
        for (unsigned month = 1; month <= 12; ++month) {
            const int days = DaysInMonth(std::chrono::year{2024} / std::chrono::month{month} / 1);  // a leap year: 29 February exists
            // Visits only the surplus slots: 30 and 31 for February, 31 for April, none for
            // January.
            for (int d = days + 1; d <= 31; ++d) {
                auto& slot = (*list)[DailyDatas::DaySlot(static_cast<int>(month), d)];
                if (slot == DayStatus::done) {
                    slot = DayStatus::undone;
                    ++cleared;
                }
            }
        }
        if (cleared > 0) notes.push_back(fmt::format("dailyDatas.{}: {} marks on days that do not exist cleared", name, cleared));
    }
    // Marks from a year that has not come yet are dropped in both lists, and the year is set to
    // today's: 2031 with today in 2030 becomes 2030. An earlier year is left as it is here.
    if (data.CurrentYear > static_cast<int>(today.year())) {
        notes.push_back(fmt::format("dailyDatas.CurrentYear {} is in the future; its marks are cleared", data.CurrentYear));
        std::fill(data.Draw1Statuses.begin(), data.Draw1Statuses.end(), DayStatus::undone);
        std::fill(data.Draw3Statuses.begin(), data.Draw3Statuses.end(), DayStatus::undone);
        data.CurrentYear = static_cast<int>(today.year());
    }
    return notes;
}
