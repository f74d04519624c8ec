#pragma once
// The rules of the daily calendar over the profile's statuses: a day's status, the day the screen
// picks by itself, the day the result dialog offers next, the star bar's count, the grid of a
// month page and each cell's look, and the check of the statuses read from a profile. Plain
// logic: today is always a parameter.
#include "progression/DateTimeHelpers.h"
#include "rules/DailyDatas.h"

#include <optional>
#include <string>
#include <vector>

// The four looks of a day cell.
enum class DayCellLook { DoneCheckMark, UndoneCheckMark, Disable, Hidden };

class DailyRules {
public:
    using Date = DateTimeHelpers::Date;

    // Days of the star bar that fill it completely.
    static constexpr int StarDays = 30;

    static DayStatus StatusOf(const DailyDatas& data, bool isDraw1, Date date);

    // From `start` back one day at a time, the first undone day; `start` itself when the walk
    // goes more than `range` months from it.
    static Date AutoPickDate(const DailyDatas& data, bool isDraw1, Date start, int range);

    // The next daily deal to offer after `won` was won: the day after it when that is not later
    // than today and undone; otherwise the latest undone day from today back through the
    // previous month; none when every one of them is solved.
    static std::optional<Date> ContinueDay(const DailyDatas& data, bool isDraw1, Date won, Date today);

    // Solved days of the month of `monthDate`, clamped to 0 .. StarDays.
    static int SolvedInMonth(const DailyDatas& data, bool isDraw1, Date monthDate);

    // The first date of a month page's grid: the 1st moved back to the previous `startDayOfWeek`
    // (0 = Sunday).
    static Date GridStart(Date monthFirst, int startDayOfWeek);

    // A cell of the page showing the month of `pageMonth` (the current month's page when
    // `isCurrentMonthPage`): outside the month it is hidden; past today (on the current page) or
    // before today with forwardPickOnly it is closed; else a done or undone mark.
    static DayCellLook Look(const DailyDatas& data, bool isDraw1, Date cell, Date pageMonth, bool isCurrentMonthPage,
                            bool forwardPickOnly, Date today);
    static bool IsPickable(Date cell, Date pageMonth, bool isCurrentMonthPage, bool forwardPickOnly, Date today);

    // Puts the statuses of a profile right: lists of the wrong length padded or cut to 372, a
    // mark on a day that does not exist (30 February, 31 April) cleared, a year in the future
    // cleared (the calendar cannot hold days not yet come). Returns one line per change.
    static std::vector<std::string> CheckProfile(DailyDatas& data, Date today);
};
