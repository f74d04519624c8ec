#pragma once
// The rule side of the table controller and the game state: desk moves, the stock, the win
// check, scoring, undo, hints and the auto-complete step, as plain functions over records.
// The table's components call these and then do the presentation (card objects, animations,
// sounds); nothing here knows about them.
#include "rules/CardData.h"
#include "rules/DeskData.h"
#include "rules/MoveData.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// What applying one move record did to the desk.
struct MoveOutcome {
    bool applied = false; // false: the record did not match the desk and nothing changed
    bool turned = false;  // a face-down pile card was uncovered and turned face up
    int points = 0;       // what turning it scores (5, none in Vegas)
    int movedCards = 0;
};

// What one press of the stock button did.
struct StockClickResult {
    bool ignored = false; // the button showed image 2: nothing changed
    bool stored = false;  // an undo record of the desk before the press remains stored
    int dealt = 0;        // cards moved from the stock to the waste
    bool recycled = false;
    int image = 0;        // the button image after the press
};

// What the win check found after a move.
struct WinCheckResult {
    int image = 0;        // the refreshed stock button image
    bool done = false;    // all cards are home: set isDone and end the game
    bool sureWin = false; // the game is certainly won: set isWin and offer auto-complete
};

// The next step auto-complete takes.
struct AutoCompleteChoice {
    std::optional<MoveData> move; // a card move, or
    bool stock = false;           // a stock press; neither: finished or stuck
};

class GameRules {
public:
    static constexpr std::size_t MaxHistory = 300;
    static constexpr int OpenCardPoints = 5;
    static constexpr int RecyclePenalty = 25;
    static constexpr int UndoPenalty = 2;

    // Adds to a game counter without overflowing (counters may come from outside).
    static void Count(int& counter, int amount) { counter = ChangeScore(counter, amount, true); }

    // --- Desk moves ---

    // Applies a move record (as the move finder gives it) to the desk. From the waste or a
    // foundation only the top card moves; from a pile the card at `move_from.index` and every
    // card above it move (only the one card when the target is a foundation); the card left on
    // top of the source pile is turned up. A record that does not match the desk (absent card,
    // index past a list's end, same source and target pile, a target that takes no cards) leaves
    // the desk unchanged and is logged.
    static MoveOutcome MoveDeskData(DeskData& desk, const CardData& move_from, const CardData& move_to, bool Vegas);

    // The drop path over records: the same desk change as MoveDeskData for the card `from` and
    // the target `TolocationCode`, then the move is scored into `Score` (the points for a turned
    // card are left to the caller, as for a tap). Returns what the move did.
    static MoveOutcome StoreMove(DeskData& desk, const CardData& from, int TolocationCode, bool Vegas, int& Score);

    // Gives every record the location and index of the place it lies in (statuses are kept).
    static void UpdateCurrentDeskData(DeskData& desk);

    // --- Stock ---

    // The stock button image: 0 the stock has cards; 1 it is empty and the waste may be turned
    // over; 2 it is empty and it may not (the waste holds at most 1 card in draw-one or 3 in
    // draw-three, Vegas draw-one, or Vegas draw-three after two recycles).
    static int UpdateStockImage(const DeskData& desk, bool Draw1, bool Vegas, int RerollCount);

    // One press of the stock button. Does the `Step` accounting of the press (+1 for the stored
    // undo record, -1 for a recycle or a refused recycle; none while `isAutoPlay`), the recycle
    // counter and the recycling penalty. The caller stores the undo record of the desk as it was
    // before the press when `stored` is true, and marks the game as started unless `ignored`.
    static StockClickResult StockButtonClick(DeskData& desk, bool Draw1, bool Vegas, bool isAutoPlay,
                                             int& RerollCount, int& Score, int& Step);

    // --- Win check ---

    // After a move from location `a` to location `b`.
    static WinCheckResult WinCheck(const DeskData& desk, int a, int b, bool isDone, bool Draw1, bool Vegas,
                                   int RerollCount);

    // --- Scoring ---

    // The points of one move (or of one turned card with `isOpenCardScore`).
    static int ScorePoints(int FromLocationCode, int ToLocationCode, bool isOpenCardScore, bool Vegas);
    // `Score` + amount; outside Vegas never below 0.
    static int ChangeScore(int Score, int amount, bool Vegas);
    // Scores one move into `Score` and returns its points (a popup shows only positive ones).
    static int Score(int FromLocationCode, int ToLocationCode, bool isOpenCardScore, bool Vegas, int& Score);
    // The number the score display shows: in Vegas the bank including the running game
    // (`Score` + `MoneyCost` + `MoneyWon`), else `Score`.
    static long long ScoreDisplay(int Score, bool Vegas, int MoneyCost, int MoneyWon);

    // --- Undo history (Record has `deskData`, `score` and `rerollCount`) ---

    // Appends a record unless `isAutoPlay`; beyond 300 records the oldest goes.
    template <class Record>
    static void StoreDeskHistory(std::vector<Record>& history, Record record, bool isAutoPlay);

    // Takes back the newest record's score and recycle counter (outside Vegas every record first
    // loses 2 points, for good), counts a move and an undo. Returns the record whose desk the
    // table is to restore, or nullptr when the history is empty. The record stays in the history
    // until the table has restored it (FinishUndo), so a save in between loses nothing.
    template <class Record>
    static const Record* Undo(std::vector<Record>& history, bool Vegas, int& Score, int& RerollCount, int& Step,
                              int& UndoCount);
    template <class Record>
    static void FinishUndo(std::vector<Record>& history);

    // --- Hints ---

    // The moves to suggest, in the move finder's order; an empty list when only a card that the
    // stock can still bring up would play; else the no-move marker.
    static std::vector<MoveData> GetHint(const DeskData& desk, bool Draw1, bool Vegas, int RerollCount);
    static MoveData NoMoveMarker();
    static bool IsNoMoveMarker(const std::vector<MoveData>& hint);

    // --- Auto-complete ---

    // The first foundation move in the move finder's order, else its first move, else a stock
    // press when the stock button would act; nothing on a finished or stuck desk.
    static AutoCompleteChoice AutoCompleteStep(const DeskData& desk, bool Draw1, bool Vegas, int RerollCount);
};

template <class Record>
void GameRules::StoreDeskHistory(std::vector<Record>& history, Record record, bool isAutoPlay) {
    if (isAutoPlay) return;
    history.push_back(std::move(record));
    if (history.size() > MaxHistory) history.erase(history.begin(), history.begin() + (history.size() - MaxHistory));
}

template <class Record>
const Record* GameRules::Undo(std::vector<Record>& history, bool Vegas, int& Score, int& RerollCount, int& Step,
                              int& UndoCount) {
    if (history.empty()) return nullptr;
    if (!Vegas) {
        for (auto& r : history) r.score = ChangeScore(r.score, -UndoPenalty, true);
    }
    Count(UndoCount, 1);
    const Record& newest = history.back();
    RerollCount = newest.rerollCount;
    Score = ChangeScore(newest.score, 0, Vegas);
    Count(Step, 1);
    return &newest;
}

template <class Record>
void GameRules::FinishUndo(std::vector<Record>& history) {
    if (!history.empty()) history.pop_back();
}
