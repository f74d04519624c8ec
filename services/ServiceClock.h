#pragma once
// The wall clock of the services (sessions, reminders, analytics stamps), as local civil time in
// whole seconds. Tests replace it with a fixed one. Dates are stored in one invariant text form,
// "YYYY-MM-DDTHH:MM:SS", whatever the machine's locale.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

class ServiceClock {
public:
    // Local wall time, counted like system time (days since 1970 plus seconds of the local day).
    using LocalTime = std::chrono::sys_seconds;

    static LocalTime LocalNow();
    static std::function<LocalTime()> NowProvider;  // a test's fixed clock

    static std::string Format(LocalTime time);
    // Only the exact form Format writes; anything else (another locale's date, garbage) is nullopt.
    static std::optional<LocalTime> Parse(const std::string& text);

    static std::chrono::year_month_day Day(LocalTime time);
    static int Hour(LocalTime time);
    static int Minute(LocalTime time);
    // Midnight at the start of the first day of the month after `time`'s.
    static LocalTime FirstOfNextMonth(LocalTime time);
};
