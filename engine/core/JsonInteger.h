#pragma once
// The one conversion of a JSON number to a fixed-width integer that every lenient reader uses
// (the engine's Json::ReadField and the saved records' field lists): integral numbers in range
// are taken (3 and 3.0), anything else is refused and leaves `out` as it was. Header-only, std
// and any nlohmann JSON type, so the rules core uses it without the engine.
#include <cmath>
#include <cstdint>
#include <limits>

namespace eng {

template <class Int, class J>
bool ReadIntegerValue(const J& v, Int& out) {
    constexpr auto lo = std::numeric_limits<Int>::min();
    constexpr auto hi = std::numeric_limits<Int>::max();
    if (v.is_number_unsigned()) {
        const auto u = v.template get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) return false;
        out = static_cast<Int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.template get<std::int64_t>();
        if (i < lo || i > hi) return false;
        out = static_cast<Int>(i);
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.template get<double>();
        // -lo is a power of two and exact as a double, unlike hi.
        if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(lo) || d >= -static_cast<double>(lo))
            return false;
        out = static_cast<Int>(d);
        return true;
    }
    return false;
}

} // namespace eng
