#pragma once
// The card set of a theme: sprites "0".."51" (faces by card ID), "52" back,
// "53" empty foundation marker, "54" empty tableau marker.

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Theme.h"

#include <vector>

namespace artgen {

// 140 x 196 reference units (one of seven columns on a 1080-wide portrait table), drawn at 2x.
inline constexpr int kCardWidth = 140 * kArtScale;
inline constexpr int kCardHeight = 196 * kArtScale;
inline constexpr double kCardRadius = 11.0 * kArtScale;
inline constexpr int kCardSpriteCount = 55;

// Card ID -> rank 0 (Ace) .. 12 (King) and suit 0..3 (spade, club, heart, diamond).
std::string RankText(int rank);

void PaintFace(cairo_t* cr, const Theme& theme, int cardId);
void PaintBack(cairo_t* cr, const Theme& theme);
void PaintFoundationMarker(cairo_t* cr);
void PaintTableauMarker(cairo_t* cr);

std::vector<SpriteImage> PaintCardSet(const Theme& theme);

}  // namespace artgen
