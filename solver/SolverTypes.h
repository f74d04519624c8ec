#pragma once
// Plain records shared by both measuring paths, the batch driver and the result files.
#include "rules/ChallengeCardInfo.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace solver {

// Card status and location codes as the rules core numbers them.
enum SolverStatus : int { kTopOfPile = 0, kShowedInPile = 1, kUnshowedInPile = 2, kInFoundation = 3, kInWaste = 4, kInStock = 5 };
constexpr int kWasteCode = 11;
constexpr int kStockCode = 12;

// A card as a move records it: ID, status, location code, index.
struct SolverCard {
    int ID = 0;
    int status = 0;
    int LocationCode = 0;
    int index = 0;
    bool operator==(const SolverCard&) const = default;
};

// One recorded step of a playout: a card move, or the stock-draw marker.
struct SolverMove {
    SolverCard from;
    SolverCard to;
    bool operator==(const SolverMove&) const = default;

    static SolverMove StockDraw() { return {{0, kInFoundation, kWasteCode, 0}, {0, kInFoundation, kWasteCode, 0}}; }
    bool IsStockDraw() const { return to.LocationCode == kWasteCode; }
};

// A recorded line of play with the number of branch points met on the way.
struct SolverMoveList {
    std::vector<SolverMove> _list;
    int SplitChoice = 0;
    bool operator==(const SolverMoveList&) const = default;
};

// Cards a deal generator layout asks to see: the rules core's record.
using ::ChallengeCardInfo;

// Counts over every won playout of a measurement.
struct WinTally {
    int wins = 0;
    long long steps = 0;    // entries of the won lines, summed
    long long choices = 0;  // their SplitChoice, summed
    int minSteps = 0;
    int maxSteps = 0;
    bool operator==(const WinTally&) const = default;
};

// Everything one measurement keeps, one entry per won playout, in playout order. A measurement
// made for the batch driver keeps only the first shortest win (`shortestOnly`) and counts the
// rest in `tally`: the record is the same, and no line is copied for a win that cannot be it.
struct MeasureResult {
    std::vector<SolverMoveList> AllWinMove;
    std::vector<std::vector<int>> AllFoundationOrder;
    std::vector<std::vector<int>> AllFoundationOrderMove;
    std::vector<std::vector<int>> AllSeeChallengeStep;
    std::vector<int> AllMoveFromFoudation;
    std::vector<int> OpenInvisibleCard;
    bool shortestOnly = false;
    WinTally tally;  // kept when shortestOnly
    bool operator==(const MeasureResult&) const = default;
};

// The settings of one measurement.
struct MeasureSettings {
    bool draw1 = true;
    int maxTestRun = 200;  // playouts per deal
    int maxStep = 500;     // card moves allowed in one playout
};

// The result record of a kept deal.
struct SavedDeskData {
    std::vector<int> DeskCode;
    int TestRun = 0;
    int WinCount = 0;
    int MinWinStep = 0;
    int AvgWinStep = 0;
    int MaxWinStep = 0;
    int WinRate = 0;
    int AvgChoice = 0;
    std::optional<SolverMoveList> WinMove;
    std::vector<int> FoundationOrder;
    std::vector<int> FoundationOrderMove;
    std::string SeeChallengeStep = "-1";
    int MoveFromFoudation = -1;
    bool operator==(const SavedDeskData&) const = default;
};

// The batch driver's acceptance filters; the defaults are the open bounds.
struct DealFilters {
    int minWinRate = 0;
    int maxWinRate = 100;
    int minStep = 0;
    int maxStep = INT_MAX;
    int desiredPerBucket = INT_MAX;
    int minMoveFromFoudation = INT_MIN;
    int maxMoveFromFoudation = INT_MAX;
    std::vector<int> minSeeChallenge;  // per challenge; a missing entry is open
    std::vector<int> maxSeeChallenge;
};

} // namespace solver
