#pragma once
// Checks a desk against the invariants of a desk in play, for desks read from outside
// (saved games, the rules console): 7 piles and 4 foundations; every ID 0-51 exactly once;
// each record's location and index equal its place; face-down pile cards only below the
// face-up run, which alternates colours and descends by one rank, its last card `topOfPile`
// and the others `showedInPlieButNotTop`; each foundation one suit from the Ace upward, all
// `inFoundation`; the waste all `inWaste`, the stock all `inStock`.
#include "rules/DeskData.h"

#include <string>

namespace DeskCheck {

// Empty when the desk is sound, else the first fault found.
std::string Check(const DeskData& desk);

inline bool IsValid(const DeskData& desk) { return Check(desk).empty(); }

} // namespace DeskCheck
