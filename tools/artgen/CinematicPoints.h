#pragma once
// The point lists of the win show's suit shapes: each suit's outline, taken from the same suit
// drawing as the card faces, traced into one closed contour and resampled at even steps of length,
// then fitted into the frame of each screen shape. One JSON file per screen shape.
#include <string>
#include <utility>
#include <vector>

namespace artgen {

struct CinematicPoint {
    double x = 0;
    double y = 0;
};

// Points per outline: a multiple of the 52 cards, so every card starts an even step apart.
inline constexpr int kCinematicPointCount = 520;

// The outline of `suit` (0 spade, 1 club, 2 heart, 3 diamond) as `count` points evenly spaced along
// it, in a unit box centred on the origin, y up, starting at the top and running clockwise.
std::vector<CinematicPoint> SuitOutline(int suit, int count = kCinematicPointCount);

// The files by name ("lower9x16.json", ...) with their one line of JSON each.
std::vector<std::pair<std::string, std::string>> CinematicDataFiles();

}  // namespace artgen
