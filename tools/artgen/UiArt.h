#pragma once
// Interface sprites of a theme: white icons (tinted by the game as it likes), nine-slice panels and
// buttons, the hint frame, the card shadow and the stock button's empty-stock images.

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Theme.h"

#include <vector>

namespace artgen {

inline constexpr int kIconSize = 48 * kArtScale;

// Names in atlas order; the test checks the atlas holds exactly these.
const std::vector<std::string>& UiSpriteNames();

std::vector<SpriteImage> PaintUiSet(const Theme& theme);

}  // namespace artgen
