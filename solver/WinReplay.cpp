/*
 * Replays a recorded line of play on its deal and reports whether each card move is legal and the
 * line ends in a win. It borrows the desk, Move and Roll of SolveTool, so a step changes the desk
 * just as it did in the playout, but without random choices or the loop filter.
 */
#include "solver/WinReplay.h"

#include "rules/GamePlayTool.h"
#include "rules/RulesJson.h"
#include "solver/SolveTool.h"

#include <algorithm>

namespace solver {

namespace {
std::string Place(int code, int index) {
    if (code <= 6) return "pile " + std::to_string(code) + "#" + std::to_string(index);
    if (code <= 10) return "foundation " + std::to_string(code - 7) + "#" + std::to_string(index);
    if (code == kWasteCode) return "waste#" + std::to_string(index);
    return "stock#" + std::to_string(index);
}
} // namespace

// Stops at the first illegal move. Step texts are appended to stepLines when it is given, and only
// for steps that were carried out.
ReplayOutcome ReplayWinMove(const std::string& deskJsonLine, const SolverMoveList& line, bool draw1,
                            std::vector<std::string>* stepLines) {
    ReplayOutcome outcome;
    SolveTool tool;
    tool.Draw3 = !draw1;
    std::string error;
    if (!RulesJson::FromText(deskJsonLine, tool.runtimeDeskdata, &error)) {
        outcome.error = "the deal is not a desk: " + error;
        return outcome;
    }
    // Move indexes Piles and Foundations directly, so both must have their full size before any
    // step runs.
    if (tool.runtimeDeskdata.Piles.size() != 7 || tool.runtimeDeskdata.Foundations.size() != 4) {
        outcome.error = "the deal is not a full desk";
        return outcome;
    }
    for (std::size_t i = 0; i < line._list.size(); ++i) {
        const SolverMove& step = line._list[i];
        if (step.IsStockDraw()) {
            tool.Roll();
            if (stepLines) stepLines->push_back("step " + std::to_string(i) + ": stock draw");
        } else {
            const MoveData move = ToMoveData(step);
            // Searched afresh for each card move, because the previous step changed the desk.
            // Draws skip this test.
            const auto legal = GamePlayTool::findAllMove(tool.runtimeDeskdata, true);
            if (std::find(legal.begin(), legal.end(), move) == legal.end()) {
                // With zero-based steps, the failing index is also the number of steps done:
                // failing at step 5 means steps 0 to 4 were played.
                outcome.failedStep = static_cast<int>(i);
                outcome.steps = static_cast<int>(i);
                outcome.error = "step " + std::to_string(i) + " (card " + std::to_string(step.from.ID) + " from " +
                                Place(step.from.LocationCode, step.from.index) + " to " + Place(step.to.LocationCode, step.to.index) +
                                ") is not a legal move on the desk";
                return outcome;
            }
            tool.Move(move.from, move.to);
            if (stepLines) {
                stepLines->push_back("step " + std::to_string(i) + ": card " + std::to_string(step.from.ID) + " from " +
                                     Place(step.from.LocationCode, step.from.index) + " to " + Place(step.to.LocationCode, step.to.index));
            }
        }
    }
    outcome.steps = static_cast<int>(line._list.size());
    // Judged only after the last step, so a legal line that stops early has no failed step but
    // still sets an error.
    outcome.won = GamePlayTool::CheckisDone(tool.runtimeDeskdata);
    if (!outcome.won) outcome.error = "the line ends before all four foundations are full";
    return outcome;
}

} // namespace solver
