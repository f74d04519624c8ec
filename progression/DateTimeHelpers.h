#pragma once
// Pure calendar functions over days (std::chrono::year_month_day, no time of day). Whatever
// depends on today takes it as a parameter, so the calendar can be tested with any clock.
#include <chrono>

namespace DateTimeHelpers {

using Date = std::chrono::year_month_day;

// The 1st of the date's month.
Date GetYearMonthStart(Date date);
// The day itself (days carry no time of day; kept for the callers' symmetry).
Date DuplicateDate(Date date);
int DaysInMonth(Date date);
bool IsSameYearMonth(Date a, Date b);
bool IsSameDate(Date a, Date b);
// An earlier month than today's.
bool IsPastYearMonth(Date date, Date today);
// An earlier month, or the same month with an earlier day, than today.
bool IsPast(Date date, Date today);
bool IsCurrentYearMonth(Date date, Date today);
bool IsFutureYearMonth(Date date, Date today);

Date AddDays(Date date, int days);
// The same day number in a month `months` away, clamped to that month's last day.
Date AddMonths(Date date, int months);
// The last day of the month before the date's.
Date LastDayOfPreviousMonth(Date date);
// 0 = Sunday ... 6 = Saturday.
int DayOfWeek(Date date);
// (year(a) - year(b)) * 12 + month(a) - month(b).
int MonthDiff(Date a, Date b);
// Index of the day in the daily tables: month * 31 + day - 32 (0 = 1 January, 371 = "31 December").
int DayIndex(Date date);

} // namespace DateTimeHelpers
