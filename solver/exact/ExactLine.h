#pragma once
// Between the exact solver's compact moves and the rules core: a line of compact moves becomes the
// table's actions (stock presses and card move records), and a line of actions is replayed on a
// desk by the rules core itself (GameRules::MoveDeskData and StockButtonClick), each card move
// checked against what a player may do. A WIN line that does not replay is never used.
#include "solver/exact/ExactState.h"
#include "solver/exact/ExactTypes.h"

#include "rules/DeskData.h"

#include <string>
#include <vector>

namespace exact {

// May a player make this card move on the desk (a tap or a drop): the card is where the record
// says and free to move, and the target takes it.
bool IsPlayerMove(const DeskData& desk, const MoveData& move, std::string* why = nullptr);

// The actions of a compact line played from `desk`; false (and `error`) if a step does not fit.
bool ToActions(const DeskData& desk, const ExactRules& rules, const std::vector<ExactMove>& line,
               std::vector<ExactAction>& actions, std::string* error);

struct ReplayReport {
    bool ok = false;     // every action fitted
    bool won = false;    // and every card is home at the end
    int failedAt = -1;
    std::string error;
};

// Plays the actions on a copy of `desk` through the rules core; `end` (when given) gets the desk
// after the last action that fitted.
ReplayReport ReplayActions(const DeskData& desk, const ExactRules& rules, const std::vector<ExactAction>& actions,
                           DeskData* end = nullptr);

// The card moves of a recorded winning line (the library's form: a move to the waste is a stock
// press), played from the deal by the rules core, as guide steps for the search's order. The
// steps stop at the first record the rules core refuses.
std::vector<ExactGuideStep> GuideFromLine(const std::vector<std::int32_t>& deckCode, const std::vector<MoveData>& moves,
                                          bool draw1);

// The card moves of a line of actions from `desk` (a win the search found), as guide steps: after
// the player leaves the line, the next search tries its moves first. Stops at the first action
// that does not fit.
std::vector<ExactGuideStep> GuideFromActions(const DeskData& desk, const ExactRules& rules, const std::vector<ExactAction>& line);

// One action applied through the rules core (`rerollCount` follows the game's counter).
bool ApplyAction(DeskData& desk, const ExactRules& rules, int& rerollCount, const ExactAction& action,
                 std::string* why = nullptr);

} // namespace exact
