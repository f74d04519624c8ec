#pragma once
// The player's avatars: friendly animal faces on coloured discs, one sprite each, named by their
// index ("0", "1", ...) in the atlas "avatars". Drawn from simple shapes, deterministic.
#include "tools/artgen/Atlas.h"

#include <vector>

namespace artgen {

inline constexpr int kAvatarSize = 120 * kArtScale;

// How many avatars there are (the atlas holds exactly these).
int AvatarCount();
std::vector<SpriteImage> PaintAvatars();
// The progression screens' own white shapes, tinted by the game (atlas "progression"): "crown",
// "ring" (a selection ring) and "disc" (a smooth filled circle).
std::vector<SpriteImage> PaintProgressionIcons();

}  // namespace artgen
