#pragma once
// The pictures of the how-to-play pages: small scenes of our own table (the first theme's cards
// and felt) showing each rule, and a page of the desktop keys. Text stays out of the pictures
// (the page's description is localized), except the names printed on the key caps.

#include "tools/artgen/Canvas.h"

#include <vector>

namespace artgen {

inline constexpr int kTutorialPages = 8;
inline constexpr int kTutorialWidth = 840;
inline constexpr int kTutorialHeight = 540;

// One picture per page, page 0 first (the atlases are painted once for all of them).
std::vector<Canvas> RenderTutorialPages();

}  // namespace artgen
