#pragma once
// Plays a stored winning line back on the rules core's records, checking every card move
// against the move finder, and tells whether it ends with all four foundations full.
#include "solver/SolverTypes.h"

#include <string>
#include <vector>

namespace solver {

struct ReplayOutcome {
    bool won = false;
    int steps = 0;         // entries played
    int failedStep = -1;   // the entry that did not fit the desk, or -1
    std::string error;
};

// `deskJsonLine` is the deal as the scratch file holds it (one line of DeskData JSON); each
// caller passes its own copy. `stepLines`, when given, receives one text per entry.
ReplayOutcome ReplayWinMove(const std::string& deskJsonLine, const SolverMoveList& line, bool draw1,
                            std::vector<std::string>* stepLines = nullptr);

} // namespace solver
