#pragma once
// "No more moves", from what the player can see: the face-up pile cards, the foundations, and
// the stock and waste when every card in them has been seen. True only when no sequence of
// moves (every stock play included) can put a card home beyond today's count or turn a
// face-down card; a face-down card's face is never used. An unseen stock card, or a search
// that outgrows its bound, answers false: this never fires falsely.
#include "solver/exact/ExactTypes.h"

#include "rules/DeskData.h"

#include <cstddef>
#include <unordered_set>

namespace exact {

struct VisibleCheckLimits {
    std::size_t maxPositions = 200000;
};

// `seenStockCards`: the IDs of stock cards the player has seen (cards now in the waste count as
// seen anyway).
bool NoMoreMoves(const DeskData& desk, const ExactRules& rules, const std::unordered_set<int>& seenStockCards,
                 const VisibleCheckLimits& limits = {});

} // namespace exact
