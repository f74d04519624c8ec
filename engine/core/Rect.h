/*
 * Describes a rectangle by corner and size and answers containment and overlap questions from the
 * edges derived from them. Sizes are expected to be non-negative, since no constructor reorders
 * corners.
 */
#pragma once
// An axis-aligned rectangle: position of the lower-left corner (y up) and size.
#include "engine/core/Vector2.h"

#include <algorithm>

namespace eng {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float xValue, float yValue, float w, float h) : x(xValue), y(yValue), width(w), height(h) {}
    static constexpr Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // All four edges count as inside, so a point on a shared edge lies in both neighbors.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    // Strict comparisons: x from 0 to 10 and x from 10 to 15 touch but do not overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    // The overlap of two rectangles (empty size when they do not overlap).
    static constexpr Rect Intersect(const Rect& a, const Rect& b) {
        // Takes the larger lower corner and the smaller upper one: 0 to 10 with 6 to 15 gives x =
        // 6, width 4.
        const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace eng
