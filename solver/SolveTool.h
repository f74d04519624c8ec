#pragma once
// The straightforward measuring path: the rules core's records and move finder as they are,
// list copies at every step, and the deal read back from the scratch file for every playout.
// It is the reference the fast path (FastSolver) must match move for move.
#include "rules/ChallengeCardInfo.h"
#include "rules/DeskData.h"
#include "rules/MoveData.h"
#include "solver/SolverRng.h"
#include "solver/SolverTypes.h"

#include <string>
#include <vector>

namespace solver {

class SolveTool {
public:
    DeskData runtimeDeskdata;
    std::string TempFilePath;  // the deal being measured, as one line of DeskData JSON
    int _deskgenerate = 0;
    int _MaxTestRun = 200;
    int _MaxStep = 500;
    bool Draw3 = false;  // the draw-three toggle
    SolverRng RNGa;
    std::vector<MoveDataList> AllWinMove;
    std::vector<std::vector<int>> AllFoundationOrder;
    std::vector<std::vector<int>> AllFoundationOrderMove;
    std::vector<ChallengeCardInfo> challengeCardInfos;
    std::vector<std::vector<int>> AllSeeChallengeStep;
    std::vector<int> AllMoveFromFoudation;
    std::vector<int> OpenInvisibleCard;
    std::vector<int> WinableDeskfound = std::vector<int>(10, 0);
    int SolveProcess = 0;
    std::vector<MoveData> MoveTaken;
    int SplitChoice = 0;
    std::vector<int> DeskCode;
    int deskCount = 0;

    // Measures the deal stored at TempFilePath; false when the file cannot be read as a desk.
    bool SolveCoroutine(std::string* error = nullptr);

    // One step of the playout desk.
    void Move(const CardData& from, const CardData& to);
    void Roll();

    std::vector<MoveData> CheckLoopMove(const std::vector<MoveData>& moves) const;
    void CheckSplitChoice(const std::vector<MoveData>& moves);
    static bool IsSureWin(const DeskData& desk, bool isDraw1);
    bool isSeeChallenge(const DeskData& desk, int challengeIndex) const;

    // The six lists of the last measurement in the form both paths share.
    MeasureResult Result() const;

    static MoveData StockDrawMarker();
};

// Conversions between the rules core's move records and the solver's compact ones.
SolverMove ToSolverMove(const MoveData& move);
MoveData ToMoveData(const SolverMove& move);

// The desk of a deck code as the one line of JSON the scratch file holds.
std::string DeskJsonLine(const std::vector<int>& deskCode);

} // namespace solver
