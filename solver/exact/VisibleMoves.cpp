/*
 * Walks the positions reachable from the desk with a depth-first stack and a set of keys already
 * seen, and answers false as soon as one has more cards home or fewer face-down than at the start.
 * Only an exhausted search answers true; a desk that cannot be read or a set grown past its limit
 * answers false.
 */
#include "solver/exact/VisibleMoves.h"

#include "solver/exact/ExactState.h"

#include <unordered_set>
#include <vector>

namespace exact {

namespace {
struct KeyHash {
    std::size_t operator()(const ExactState::Key& k) const { return static_cast<std::size_t>(k.a ^ (std::uint64_t{k.b} << 21)); }
};
} // namespace

bool NoMoreMoves(const DeskData& desk, const ExactRules& rules, const std::unordered_set<int>& seenStockCards,
                 const VisibleCheckLimits& limits) {
    // The search below plays stock cards by their faces, so each must already be known to the
    // player.
    for (const auto& c : desk.Stock) {
        if (!seenStockCards.count(c.ID)) return false;
    }
    auto start = ExactState::FromDesk(desk, rules, nullptr);
    if (!start) return false;
    const int homeAtStart = start->HomeTotal();
    const int downAtStart = start->DownTotal();
    MoveGenOptions gen;
    gen.draw1 = rules.draw1;
    gen.recycleLimit = rules.vegas ? (rules.draw1 ? 0 : 2) : 255;
    gen.pruning = false;  // plain search: every visible move counts

    std::unordered_set<ExactState::Key, KeyHash> seen;
    std::vector<ExactState> open{*start};
    seen.insert(start->CanonicalKey());
    std::vector<ExactMove> moves(256);
    while (!open.empty()) {
        const ExactState s = open.back();
        open.pop_back();
        const int n = GenerateMoves(s, gen, moves.data(), static_cast<int>(moves.size()));
        for (int k = 0; k < n; ++k) {
            ExactState child = s;
            child.Apply(moves[static_cast<std::size_t>(k)]);
            // Tested before the child is stored, so no position past a turned card is expanded.
            if (child.HomeTotal() > homeAtStart || child.DownTotal() < downAtStart) return false;
            if (seen.insert(child.CanonicalKey()).second) {
                if (seen.size() > limits.maxPositions) return false;
                open.push_back(child);
            }
        }
    }
    return true;
}

} // namespace exact
