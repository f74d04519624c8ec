#pragma once
// A picture drawn turned by any angle straight into 32-bit pixels (alpha in the top byte), with
// nearest sampling and the usual alpha blend. The software renderer draws the win show's spinning
// cards this way: SDL would allocate, rotate and then blit a new surface for every card and frame.
#include "engine/core/Vector2.h"

#include <cstdint>

namespace eng {

struct PixelView {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0; // in pixels
};

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // half-open
};

struct Tint {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// `corners` are where the picture's top-left, top-right, bottom-right and bottom-left land, in the
// destination's pixels (a parallelogram: a turned, scaled or mirrored rectangle). Only pixels inside
// `clip` (clamped to the destination) are written.
void DrawTurned(const PixelView& dst, PixelBox clip, const PixelView& src, const Vector2 corners[4], Tint tint);

} // namespace eng
