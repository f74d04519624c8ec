#pragma once
// Packs named sprites into one atlas picture and writes its JSON index:
// {"name", "image", "scale", "width", "height", "sprites": {name: {"x","y","w","h"[,"border":[l,t,r,b]]}}}

#include "tools/artgen/Canvas.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace artgen {

// Atlas pixels per reference-resolution unit (the table is laid out for 1080 x 1920).
inline constexpr int kArtScale = 2;

struct SpriteImage {
    std::string name;
    Canvas canvas;
    std::optional<std::array<int, 4>> border;  // nine-slice insets l, t, r, b in pixels
};

struct SpriteRect {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

struct PackedAtlas {
    Canvas image{1, 1};
    nlohmann::ordered_json index;
    std::vector<SpriteRect> rects;

    const SpriteRect* Find(const std::string& name) const;
};

// Shelf packing in the given order, rows at most maxWidth wide, with a transparent gutter around
// every sprite so that filtering never bleeds a neighbour in.
PackedAtlas PackAtlas(const std::string& atlasName, const std::string& imageFile,
                      const std::vector<SpriteImage>& sprites, int maxWidth);

}  // namespace artgen
