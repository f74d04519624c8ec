/*
 * Packs sprites left to right into rows and describes the result in JSON. The first pass only
 * computes positions, which gives the picture its size; the next paints the sprites and the last
 * writes the index. All three rely on rects[i] belonging to sprites[i].
 */
#include "tools/artgen/Atlas.h"

#include <algorithm>

namespace artgen {

namespace {
// Empty pixels on each side of a sprite, so neighbours in a row are four pixels apart.
constexpr int kGutter = 2;
}

const SpriteRect* PackedAtlas::Find(const std::string& name) const {
    for (const auto& r : rects) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

PackedAtlas PackAtlas(const std::string& atlasName, const std::string& imageFile,
                      const std::vector<SpriteImage>& sprites, int maxWidth) {
    PackedAtlas atlas;
    int x = 0, y = 0, rowHeight = 0, width = 0;
    for (const auto& sprite : sprites) {
        const int cellW = sprite.canvas.Width() + 2 * kGutter;
        const int cellH = sprite.canvas.Height() + 2 * kGutter;
        // A sprite too wide for maxWidth is still placed, alone on its row, and makes the picture
        // wider than maxWidth.
        if (x > 0 && x + cellW > maxWidth) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        atlas.rects.push_back({sprite.name, x + kGutter, y + kGutter, sprite.canvas.Width(), sprite.canvas.Height()});
        x += cellW;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, cellH);
    }
    const int height = y + rowHeight;

    // At least 1 x 1, so an empty sprite list still gives a usable picture.
    atlas.image = Canvas(std::max(width, 1), std::max(height, 1));
    cairo_t* cr = atlas.image.Cr();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        cairo_set_source_surface(cr, sprites[i].canvas.Surface(), atlas.rects[i].x, atlas.rects[i].y);
        cairo_paint(cr);
    }

    nlohmann::ordered_json index;
    index["name"] = atlasName;
    index["image"] = imageFile;
    index["scale"] = kArtScale;
    index["width"] = atlas.image.Width();
    index["height"] = atlas.image.Height();
    nlohmann::ordered_json list = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const auto& r = atlas.rects[i];
        nlohmann::ordered_json entry{{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
        if (sprites[i].border) {
            const auto& b = *sprites[i].border;
            entry["border"] = {b[0], b[1], b[2], b[3]};
        }
        // If a name occurs twice, the later entry replaces the earlier here, while Find returns
        // the first.
        list[r.name] = entry;
    }
    index["sprites"] = list;
    atlas.index = std::move(index);
    return atlas;
}

}  // namespace artgen
