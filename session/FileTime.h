#pragma once
// `CurrentGameState.DayPlaying` holds the daily challenge's day as a UTC file time: 100-nanosecond
// ticks since 1601-01-01 00:00 UTC. These convert it from and to a calendar day. A day before 1601
// (or past what 64 bits of ticks can hold) has no file time: the caller keeps the old value.
#include <chrono>
#include <cstdint>
#include <optional>

namespace FileTime {

inline constexpr std::int64_t TicksPerSecond = 10'000'000;
// Seconds from 1601-01-01 to 1970-01-01.
inline constexpr std::int64_t EpochOffsetSeconds = 11'644'473'600;

std::optional<std::int64_t> FromTime(std::chrono::sys_seconds time);
std::optional<std::int64_t> FromDay(std::chrono::year_month_day day);

// Whole seconds (ticks below a second are dropped); nullopt for a negative file time.
std::optional<std::chrono::sys_seconds> ToTime(std::int64_t fileTime);
// The UTC calendar day the file time falls on.
std::optional<std::chrono::year_month_day> ToDay(std::int64_t fileTime);

} // namespace FileTime
