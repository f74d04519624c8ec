/*
 * Reads local civil time, converts it to and from a fixed text form, and splits it into day, hour
 * and minute. A local time is stored as if it were UTC, so plain chrono arithmetic gives local
 * fields with no time zone lookup; it must not be compared with real UTC instants.
 */
#include "services/ServiceClock.h"

#include <cstdio>
#include <ctime>

std::function<ServiceClock::LocalTime()> ServiceClock::NowProvider;

ServiceClock::LocalTime ServiceClock::LocalNow() {
    if (NowProvider) return NowProvider();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The zone offset is added to the UTC count: at UTC+2, 10:00 UTC gains 7200 seconds and reads
    // as 12:00.
    localtime_r(&now, &local);
    return LocalTime{std::chrono::seconds{static_cast<long long>(now) + local.tm_gmtoff}};
}

std::string ServiceClock::Format(LocalTime time) {
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day ymd{day};
    const auto rest = std::chrono::hh_mm_ss<std::chrono::seconds>{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(rest.hours().count()), static_cast<int>(rest.minutes().count()),
                  static_cast<int>(rest.seconds().count()));
    return text;
}

std::optional<ServiceClock::LocalTime> ServiceClock::Parse(const std::string& text) {
    // The length is tested first, which makes the fixed indexes below valid.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    // Every remaining position must be a digit, so signs and spaces are refused before num
    // subtracts '0'.
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u, 11u, 12u, 14u, 15u, 17u, 18u})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    auto num = [&](std::size_t at, std::size_t len) {
        int v = 0;
        for (std::size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    const std::chrono::year_month_day ymd{std::chrono::year{num(0, 4)}, std::chrono::month{unsigned(num(5, 2))},
                                          std::chrono::day{unsigned(num(8, 2))}};
    const int h = num(11, 2), m = num(14, 2), s = num(17, 2);
    // ok() knows month lengths and leap years: 2023-02-29 is refused, 2024-02-29 passes.
    if (!ymd.ok() || h > 23 || m > 59 || s > 59) return std::nullopt;
    return LocalTime{std::chrono::sys_days{ymd}} + std::chrono::hours{h} + std::chrono::minutes{m} +
           std::chrono::seconds{s};
}

std::chrono::year_month_day ServiceClock::Day(LocalTime time) {
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(time)};
}

int ServiceClock::Hour(LocalTime time) {
    // Floor rounds down even before 1970: one second before the epoch gives hour 23 of the
    // previous day, not a negative hour.
    const auto day = std::chrono::floor<std::chrono::days>(time);
    return static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(time - day).count());
}

int ServiceClock::Minute(LocalTime time) {
    const auto hour = std::chrono::floor<std::chrono::hours>(time);
    return static_cast<int>(std::chrono::duration_cast<std::chrono::minutes>(time - hour).count());
}

ServiceClock::LocalTime ServiceClock::FirstOfNextMonth(LocalTime time) {
    const std::chrono::year_month_day ymd = Day(time);
    // Adding a month to a year_month carries into the year, so December 2024 becomes January 2025.
    const std::chrono::year_month next = std::chrono::year_month{ymd.year(), ymd.month()} + std::chrono::months{1};
    return LocalTime{std::chrono::sys_days{next / std::chrono::day{1}}};
}
