#pragma once
// A stored winning line of the library (the result record's form) in the rules core's move
// records, as the replay and the exact solver's guide take it. Header only: plain records.
#include "rules/CardData.h"
#include "rules/MoveData.h"
#include "solver/SolverTypes.h"

#include <vector>

namespace exact {

inline std::vector<MoveData> StoredMoves(const solver::SolverMoveList& line) {
    std::vector<MoveData> moves;
    moves.reserve(line._list.size());
    for (const auto& m : line._list) {
        moves.emplace_back(CardData(m.from.ID, static_cast<cardStatus>(m.from.status), m.from.LocationCode, m.from.index),
                           CardData(m.to.ID, static_cast<cardStatus>(m.to.status), m.to.LocationCode, m.to.index));
    }
    return moves;
}

} // namespace exact
