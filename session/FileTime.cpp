/*
 * Shifts between the 1970 and 1601 epochs and scales seconds to ticks, with the day conversions
 * built on the time ones.
 */
#include "session/FileTime.h"

#include <limits>

namespace FileTime {

using namespace std::chrono;

std::optional<std::int64_t> FromTime(sys_seconds time) {
    const std::int64_t seconds = time.time_since_epoch().count() + EpochOffsetSeconds;
    // Checked before multiplying, so the product cannot overflow.
    if (seconds < 0 || seconds > std::numeric_limits<std::int64_t>::max() / TicksPerSecond) return std::nullopt;
    return seconds * TicksPerSecond;
}

std::optional<std::int64_t> FromDay(year_month_day day) {
    if (!day.ok()) return std::nullopt;
    return FromTime(sys_seconds(sys_days(day).time_since_epoch()));
}

std::optional<sys_seconds> ToTime(std::int64_t fileTime) {
    if (fileTime < 0) return std::nullopt;
    return sys_seconds(seconds(fileTime / TicksPerSecond - EpochOffsetSeconds));
}

std::optional<year_month_day> ToDay(std::int64_t fileTime) {
    const auto time = ToTime(fileTime);
    if (!time) return std::nullopt;
    // Floor matters before 1970: -1 second must give 1969-12-31, while truncating toward zero
    // would give 1970-01-01.
    return year_month_day(floor<days>(*time));
}

} // namespace FileTime
