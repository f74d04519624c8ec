#pragma once
// The bounds a saved record gives its fields in its field list (see RecordFields.h): what the
// game can produce. A value read from a file outside them keeps the record's current value (its
// initial one when a file is read over a fresh record) and is logged.
// No JSON here, so record headers can list their fields without pulling in the JSON library.
#include <cstddef>
#include <cstdint>
#include <limits>

namespace RecordJson {

// Integers and enumerations, both ends included.
struct Range {
    std::int64_t min;
    std::int64_t max;
};

inline constexpr Range AnyInt{std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
// Counters, points that never go below zero, whole seconds.
inline constexpr Range Count{0, std::numeric_limits<std::int32_t>::max()};
// A card ID, or -1 for none.
inline constexpr Range CardOrNone{-1, 51};

// Floats (always finite), both ends included.
struct FloatRange {
    double min;
    double max;
};

inline constexpr FloatRange AnyFloat{-static_cast<double>(std::numeric_limits<float>::max()),
                                     static_cast<double>(std::numeric_limits<float>::max())};
// Seconds of play: a hundred years is far beyond any game.
inline constexpr FloatRange Seconds{0.0, 3.2e9};

// Lists: at most `maxCount` entries, each within `element`. An entry of the wrong type or out of
// bounds is skipped, in a list of enumerations read as the zero value in its place (so later
// entries keep their slots); a longer list keeps its first `maxCount` entries, a longer list of
// records its newest (last) ones.
struct ListBounds {
    std::size_t maxCount = std::numeric_limits<std::size_t>::max();
    Range element = AnyInt;
};

} // namespace RecordJson
