#pragma once
// Table backgrounds (one picture per orientation, drawn at the 1080 x 1920 reference size) and the
// theme's tile for the themes dialog.

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Theme.h"

namespace artgen {

inline constexpr int kPortraitWidth = 1080;
inline constexpr int kPortraitHeight = 1920;
inline constexpr int kThemeIconWidth = 120 * kArtScale;
inline constexpr int kThemeIconHeight = 160 * kArtScale;

void PaintBackground(cairo_t* cr, const Theme& theme, int width, int height);
Canvas RenderBackground(const Theme& theme, bool portrait);
// The tile: a piece of the table with a back and an Ace on it. cardSet is the theme's card atlas.
Canvas RenderThemeIcon(const Theme& theme, const PackedAtlas& cardSet);

// Draws an atlas sprite with its top-left at (x, y), scaled.
void DrawSprite(cairo_t* cr, const PackedAtlas& atlas, const std::string& name, double x, double y, double scale);

}  // namespace artgen
