#pragma once
// What the exact solver's tests share: the library's stored lines as desks along the way, a plain
// exhaustive search over the rules core's own records (no safe moves, no symmetry, no stock
// model: every player move and every stock press, one at a time), and small random positions.
#include "solver/exact/ExactLine.h"
#include "solver/exact/ExactTypes.h"

#include "rules/DeskData.h"
#include "solver/SolverRng.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace exacttest {

struct LibraryDeal {
    std::string path;
    std::vector<int> deck;
    std::vector<DeskData> desks;  // the deal, then the desk after each stored step (the last is won)
    std::vector<MoveData> moves;  // the stored steps
};

// The stored winning lines of one draw mode, with the desks along each (every `stride`-th deal
// from `first`, at most `count`).
std::vector<LibraryDeal> LoadLibrary(int draw, std::size_t first, std::size_t stride, std::size_t count);

// All a player may do on the desk: every card move the rules allow, then a stock press if it acts.
std::vector<exact::ExactAction> PlayerActions(const DeskData& desk, const exact::ExactRules& rules);

// An exhaustive search over the rules core's desks. `goal` ends the search with true; nullopt when it grew
// past `maxStates`.
std::optional<bool> NaiveReach(const DeskData& desk, const exact::ExactRules& rules,
                               const std::function<bool(const DeskData&)>& goal, std::size_t maxStates,
                               const std::function<bool(const exact::ExactAction&)>& allowed = {});

// A sound desk with the low cards home and the rest dealt into piles (one face-up card on top,
// the rest face down) and the stock and waste: `left` cards outside the foundations. With
// `buryNext` the next card each foundation needs lies face down at the bottom of a pile.
DeskData RandomPosition(solver::SolverRng& rng, int left, bool buryNext = false);

// A reduced deck: only the ranks below `ranks` (Ace first), a few of them home, the rest dealt
// over a few piles and the stock and waste. Won when every card is home.
DeskData ReducedPosition(solver::SolverRng& rng, int ranks);

// No card left outside the foundations.
bool AllHome(const DeskData& desk);

} // namespace exacttest
