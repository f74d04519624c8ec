/*
 * Does calendar arithmetic on plain year-month-day values and holds no state. Earlier and later
 * months are told apart by the sign of MonthDiff, and DayIndex maps a date to its slot in a table
 * that knows no years.
 */
#include "progression/DateTimeHelpers.h"

namespace DateTimeHelpers {

using namespace std::chrono;

Date GetYearMonthStart(Date date) { return date.year() / date.month() / day{1}; }

Date DuplicateDate(Date date) { return date; }

int DaysInMonth(Date date) {
    return static_cast<int>(static_cast<unsigned>((date.year() / date.month() / last).day()));
}

bool IsSameYearMonth(Date a, Date b) { return a.year() == b.year() && a.month() == b.month(); }

bool IsSameDate(Date a, Date b) { return a == b; }

bool IsPastYearMonth(Date date, Date today) { return MonthDiff(date, today) < 0; }

bool IsPast(Date date, Date today) {
    return IsPastYearMonth(date, today) || (IsSameYearMonth(date, today) && date.day() < today.day());
}

bool IsCurrentYearMonth(Date date, Date today) { return IsSameYearMonth(date, today); }

bool IsFutureYearMonth(Date date, Date today) { return MonthDiff(date, today) > 0; }

Date AddDays(Date date, int days) { return Date{sys_days{date} + std::chrono::days{days}}; }

// The target month may be shorter, hence the clamp: 31 January plus one month gives 28 or 29
// February, and another month from there gives that same day of March, not the 31st.
Date AddMonths(Date date, int months) {
    const year_month ym = year_month{date.year(), date.month()} + std::chrono::months{months};
    const unsigned lastDay = static_cast<unsigned>((ym / last).day());
    const unsigned d = static_cast<unsigned>(date.day());
    return ym / day{d < lastDay ? d : lastDay};
}

Date LastDayOfPreviousMonth(Date date) { return AddDays(GetYearMonthStart(date), -1); }

int DayOfWeek(Date date) { return static_cast<int>(weekday{sys_days{date}}.c_encoding()); }

int MonthDiff(Date a, Date b) {
    return (static_cast<int>(a.year()) - static_cast<int>(b.year())) * 12 + static_cast<int>(static_cast<unsigned>(a.month())) -
           static_cast<int>(static_cast<unsigned>(b.month()));
}

// Each month takes 31 slots whatever its length, so 1 February is 2 * 31 + 1 - 32 = 31.
int DayIndex(Date date) {
    return static_cast<int>(static_cast<unsigned>(date.month())) * 31 + static_cast<int>(static_cast<unsigned>(date.day())) - 32;
}

} // namespace DateTimeHelpers
