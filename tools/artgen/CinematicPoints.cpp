#include "tools/artgen/CinematicPoints.h"

#include "tools/artgen/Draw.h"

#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace artgen {

namespace {

constexpr int kMask = 600;       // the mask the outline is traced on
constexpr double kSuitSize = 520; // the suit's drawn size inside it

// The filled suit as a mask of kMask x kMask (true inside).
std::vector<bool> SuitMask(int suit) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kMask, kMask);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    FillSuit(cr, suit, kMask / 2.0, kMask / 2.0, kSuitSize, false);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<bool> mask(std::size_t(kMask) * kMask);
    for (int y = 0; y < kMask; ++y)
        for (int x = 0; x < kMask; ++x) mask[std::size_t(y) * kMask + std::size_t(x)] = data[y * stride + x] > 127;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return mask;
}

// Moore-neighbour tracing of the outer boundary, clockwise on screen (y down), from the topmost
// pixel of the shape's top row.
std::vector<CinematicPoint> TraceBoundary(const std::vector<bool>& mask) {
    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kMask && y < kMask && mask[std::size_t(y) * kMask + std::size_t(x)];
    };
    int sx = -1, sy = -1;
    for (int y = 0; y < kMask && sx < 0; ++y)
        for (int x = 0; x < kMask; ++x)
            if (inside(x, y)) {
                sx = x;
                sy = y;
                break;
            }
    std::vector<CinematicPoint> chain;
    if (sx < 0) return chain;
    // Neighbours clockwise (y down) starting west.
    static constexpr std::array<std::array<int, 2>, 8> kDirs{
        {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}};
    int x = sx, y = sy;
    int back = 0; // we entered the start from the west (the pixel there is outside)
    const std::size_t limit = std::size_t(kMask) * kMask;
    do {
        chain.push_back({double(x), double(y)});
        int found = -1;
        for (int k = 1; k <= 8; ++k) {
            const int d = (back + k) % 8;
            if (inside(x + kDirs[std::size_t(d)][0], y + kDirs[std::size_t(d)][1])) {
                found = d;
                break;
            }
        }
        if (found < 0) break; // a single pixel
        x += kDirs[std::size_t(found)][0];
        y += kDirs[std::size_t(found)][1];
        // The last outside neighbour checked, seen from the new pixel.
        back = found % 2 == 0 ? (found + 6) % 8 : (found + 5) % 8;
    } while ((x != sx || y != sy) && chain.size() < limit);
    return chain;
}

// A closed chain smoothed by a circular moving average, which takes out the pixel stairs.
std::vector<CinematicPoint> Smooth(const std::vector<CinematicPoint>& chain, int radius) {
    const int n = int(chain.size());
    std::vector<CinematicPoint> out(chain.size());
    for (int i = 0; i < n; ++i) {
        double sx = 0, sy = 0;
        for (int k = -radius; k <= radius; ++k) {
            const CinematicPoint& p = chain[std::size_t(((i + k) % n + n) % n)];
            sx += p.x;
            sy += p.y;
        }
        out[std::size_t(i)] = {sx / (2 * radius + 1), sy / (2 * radius + 1)};
    }
    return out;
}

// `count` points at even steps of length around a closed chain, from its first point.
std::vector<CinematicPoint> Resample(const std::vector<CinematicPoint>& chain, int count) {
    const std::size_t n = chain.size();
    std::vector<double> cumulative(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const CinematicPoint& a = chain[i];
        const CinematicPoint& b = chain[(i + 1) % n];
        cumulative[i + 1] = cumulative[i] + std::hypot(b.x - a.x, b.y - a.y);
    }
    const double total = cumulative[n];
    std::vector<CinematicPoint> out;
    std::size_t seg = 0;
    for (int k = 0; k < count; ++k) {
        const double d = total * k / count;
        while (seg + 1 < n && cumulative[seg + 1] < d) ++seg;
        const double span = cumulative[seg + 1] - cumulative[seg];
        const double f = span > 0 ? (d - cumulative[seg]) / span : 0.0;
        const CinematicPoint& a = chain[seg];
        const CinematicPoint& b = chain[(seg + 1) % n];
        out.push_back({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
    }
    return out;
}

struct Frame {
    const char* name;
    double width;   // the box the outline is fitted into, in the show's canvas units
    double height;
    double centreY; // the box's centre above the screen centre
};

// Portrait frames are 1920 units tall (wider than 9:16 gives more width, narrower screens are
// shrunk to fit by the show's root); landscape frames are 1080 units tall and keep clear of the bars.
constexpr std::array<Frame, 4> kFrames{{
    {"lower9x16", 860, 1150, 60},
    {"higher9x16", 860, 1000, 60},
    {"landcape219", 1000, 760, -20},
    {"landcape43", 860, 760, -20},
}};

}  // namespace

std::vector<CinematicPoint> SuitOutline(int suit, int count) {
    const std::vector<bool> mask = SuitMask(suit);
    std::vector<CinematicPoint> chain = Smooth(TraceBoundary(mask), 4);
    if (chain.size() < 8) return {};
    // Start at the top (the smallest y on the mask, centre-most on ties), y up, unit box.
    std::size_t start = 0;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const double dy = chain[i].y - chain[start].y;
        if (dy < -1e-9 || (std::abs(dy) <= 1e-9 &&
                           std::abs(chain[i].x - kMask / 2.0) < std::abs(chain[start].x - kMask / 2.0)))
            start = i;
    }
    std::rotate(chain.begin(), chain.begin() + std::ptrdiff_t(start), chain.end());
    std::vector<CinematicPoint> points = Resample(chain, count);
    for (CinematicPoint& p : points) {
        p.x = (p.x - kMask / 2.0) / kSuitSize;
        p.y = -(p.y - kMask / 2.0) / kSuitSize;
    }
    return points;
}

std::vector<std::pair<std::string, std::string>> CinematicDataFiles() {
    // Key order of the point data: clubs, heart, spade, diamond; suits of the art: 0 spade,
    // 1 club, 2 heart, 3 diamond.
    constexpr std::array<std::pair<const char*, int>, 4> kKeys{
        {{"clubsCinematicPos", 1}, {"heartCinematicPos", 2}, {"spadeCinematicPos", 0}, {"diamondCinematicPos", 3}}};
    std::array<std::vector<CinematicPoint>, 4> outlines;
    for (std::size_t k = 0; k < kKeys.size(); ++k) outlines[k] = SuitOutline(kKeys[k].second);
    std::vector<std::pair<std::string, std::string>> files;
    for (const Frame& frame : kFrames) {
        std::string json = "{";
        for (std::size_t k = 0; k < kKeys.size(); ++k) {
            const std::vector<CinematicPoint>& unit = outlines[k];
            double minX = 0, maxX = 0, minY = 0, maxY = 0;
            for (const CinematicPoint& p : unit) {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
            const double scale = std::min(frame.width / std::max(1e-9, maxX - minX),
                                          frame.height / std::max(1e-9, maxY - minY));
            const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
            json += fmt::format("{}\"{}\":[", k ? "," : "", kKeys[k].first);
            for (std::size_t i = 0; i < unit.size(); ++i) {
                const double x = std::round((unit[i].x - cx) * scale * 10) / 10;
                const double y = std::round(((unit[i].y - cy) * scale + frame.centreY) * 10) / 10;
                json += fmt::format("{}{{\"x\":{},\"y\":{}}}", i ? "," : "", x, y);
            }
            json += "]";
        }
        json += "}";
        files.emplace_back(std::string(frame.name) + ".json", std::move(json));
    }
    return files;
}

}  // namespace artgen
