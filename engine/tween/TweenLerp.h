#pragma once
// How a tweened value is interpolated. Any type with +, - and * float works as is (vectors,
// colours); integers round to the nearest step.
#include "engine/core/Color.h"

#include <cmath>
#include <type_traits>

namespace eng {

template <typename T, typename Enable = void>
struct TweenLerp {
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    static T Add(const T& a, const T& b) { return a + b; }
};

template <typename T>
struct TweenLerp<T, std::enable_if_t<std::is_integral_v<T>>> {
    static T Lerp(T a, T b, float t) {
        return static_cast<T>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
    }
    static T Add(T a, T b) { return a + b; }
};

template <>
struct TweenLerp<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }
    static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
};

} // namespace eng
