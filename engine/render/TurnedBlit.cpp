#include "engine/render/TurnedBlit.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// x * y / 255, rounded, for bytes.
inline std::uint32_t Mul255(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Narrows [lo, hi) to the x where base + x * slope lies in [0, 1).
inline void Narrow(double base, double slope, double& lo, double& hi) {
    if (std::fabs(slope) < 1e-12) {
        if (base < 0 || base >= 1) hi = lo;
        return;
    }
    double a = (0 - base) / slope, b = (1 - base) / slope;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

} // namespace

void DrawTurned(const PixelView& dst, PixelBox clip, const PixelView& src, const Vector2 corners[4], Tint tint) {
    if (!dst.pixels || !src.pixels || src.width <= 0 || src.height <= 0 || tint.a == 0) return;
    const double ux = corners[1].x - corners[0].x, uy = corners[1].y - corners[0].y;
    const double vx = corners[3].x - corners[0].x, vy = corners[3].y - corners[0].y;
    const double det = ux * vy - uy * vx;
    if (std::fabs(det) < 1e-9) return;
    // (s, t) in [0, 1)^2 is the picture: s along the top edge, t down the side.
    const double sx = vy / det, sy = -vx / det; // ds/dx, ds/dy
    const double tx = -uy / det, ty = ux / det; // dt/dx, dt/dy

    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, corners[i].x), maxX = std::max(maxX, corners[i].x);
        minY = std::min(minY, corners[i].y), maxY = std::max(maxY, corners[i].y);
    }
    clip.x0 = std::max({clip.x0, 0, int(std::floor(minX))});
    clip.y0 = std::max({clip.y0, 0, int(std::floor(minY))});
    clip.x1 = std::min({clip.x1, dst.width, int(std::ceil(maxX)) + 1});
    clip.y1 = std::min({clip.y1, dst.height, int(std::ceil(maxY)) + 1});
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;

    // A turned walk reads the picture across its rows, which the hardware does not prefetch: ask
    // for all of it in order first (a card is about 100 KB, and the win show turns 52 of them).
    for (int y = 0; y < src.height; ++y) {
        const std::uint32_t* line = src.pixels + std::ptrdiff_t(y) * src.pitch;
        for (int x = 0; x < src.width; x += 16) __builtin_prefetch(line + x);
    }
    const bool modulate = tint.r != 255 || tint.g != 255 || tint.b != 255;
    for (int y = clip.y0; y < clip.y1; ++y) {
        // At the pixel's centre.
        const double py = y + 0.5 - corners[0].y;
        const double s0 = (0.5 - corners[0].x) * sx + py * sy;
        const double t0 = (0.5 - corners[0].x) * tx + py * ty;
        double lo = clip.x0, hi = clip.x1;
        Narrow(s0, sx, lo, hi);
        Narrow(t0, tx, lo, hi);
        const int xa = std::max(clip.x0, int(std::ceil(lo - 1e-9))), xb = std::min(clip.x1, int(std::ceil(hi - 1e-9)));
        if (xa >= xb) continue;
        std::uint32_t* row = dst.pixels + std::ptrdiff_t(y) * dst.pitch;
        // 16.16 fixed point along the row; the span above keeps (s, t) inside the picture.
        const double s = (s0 + xa * sx) * src.width, t = (t0 + xa * tx) * src.height;
        std::int64_t fs = std::int64_t(s * 65536.0), ft = std::int64_t(t * 65536.0);
        const std::int64_t ds = std::int64_t(sx * src.width * 65536.0), dt = std::int64_t(tx * src.height * 65536.0);
        const std::int64_t maxS = std::int64_t(src.width - 1) << 16, maxT = std::int64_t(src.height - 1) << 16;
        for (int x = xa; x < xb; ++x, fs += ds, ft += dt) {
            const int ix = int(std::clamp<std::int64_t>(fs, 0, maxS) >> 16), iy = int(std::clamp<std::int64_t>(ft, 0, maxT) >> 16);
            const std::uint32_t p = src.pixels[std::ptrdiff_t(iy) * src.pitch + ix];
            std::uint32_t a = p >> 24;
            if (tint.a != 255) a = Mul255(a, tint.a);
            if (a == 0) continue;
            std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (modulate) r = Mul255(r, tint.r), g = Mul255(g, tint.g), b = Mul255(b, tint.b);
            if (a == 255) {
                row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
                continue;
            }
            const std::uint32_t d = row[x], na = 255 - a;
            const std::uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF, da = d >> 24;
            row[x] = ((a + Mul255(da, na)) << 24) | ((Mul255(r, a) + Mul255(dr, na)) << 16) | ((Mul255(g, a) + Mul255(dg, na)) << 8) |
                     (Mul255(b, a) + Mul255(db, na));
        }
    }
}

} // namespace eng
