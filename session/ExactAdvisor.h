#pragma once
// The exact solver in the game: after every change of the desk it decides the desk in the
// background (ExactWorker), so that
// - the hint (setting `ExactHint`, on by default) shows the next move of a winning line, or "draw
//   from the stock n times"; following it keeps the line, so the next hint is immediate;
// - a lost desk answers the hint with "this game can no longer be won" and offers "undo to the
//   last winnable position" (a binary search over the undo history, one undo of several moves,
//   the fatal move shown);
// - the "still winnable?" indicator (setting `WinnableIndicator`, off by default) shows the
//   verdict under the top bar, each shown verdict counted as a hint;
// - "no more moves" (from visible cards only) is offered as soon as it holds.
// UNKNOWN (budget spent) never claims a loss: the hint falls back to the move finder's hint.
#include "session/ExactWorker.h"

#include "engine/scene/Component.h"
#include "solver/exact/ExactTypes.h"
#include "util/MonoSingleton.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Text;
}

class ExactAdvisor : public MonoSingleton<ExactAdvisor> {
public:
    // Background budget for one desk, and for each probe of the undo search.
    double analyseBudgetMs = 3000.0;
    double probeBudgetMs = 1500.0;
    // Runs the search in slices within the frame instead of a thread (a browser build, tests).
    bool sliced = false;

    // The HUD's hint button: true when the exact hint answered (or will, within the budget),
    // false to let the move finder's hint play.
    bool HintPressed();
    // Starts the search for the last winnable position of the undo history and undoes to it.
    void UndoToLastWinnable();

    // What is known of the desk on the table (for tests and the indicator).
    std::optional<exact::Verdict> CurrentVerdict() const;
    bool Searching() const;
    bool IsUndoSearching() const { return m_undoSearch.active; }
    // The no-more-moves offer was made for the desk on the table.
    bool NoMoreMovesOffered() const { return m_noMoreOffered; }
    // The action the last exact hint showed.
    const std::optional<exact::ExactAction>& ShownAction() const { return m_shown; }
    // The verdict the indicator shows (empty while it is off).
    std::string IndicatorText() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Analysis {
        DeskData desk;                         // the desk the verdict is for
        std::optional<exact::Verdict> verdict;
        std::vector<exact::ExactAction> line;  // WIN: from `desk` to the end
        std::uint64_t job = 0;
    };
    struct UndoSearch {
        bool active = false;
        int lo = -1;  // the newest history record proved winnable (-1: none yet)
        int hi = 0;   // the oldest one known not to be (or the desk on the table)
        int probe = -1;
        std::uint64_t job = 0;
    };

    bool Enabled() const;
    bool IndicatorOn() const;
    exact::ExactRules Rules() const;
    std::unordered_set<int> SeenStockCards() const;
    void OnDeskChanged(const DeskData& desk);
    void Analyse(const DeskData& desk, std::vector<exact::ExactGuideStep> guide = {});
    void OnDone(ExactWorker::Done done);
    void ShowHint();
    void ShowLost();
    void ShowNoMoreMoves();
    void NextProbe();
    void FinishUndoSearch();
    void RefreshIndicator();
    void EnsureIndicator();

    std::unique_ptr<ExactWorker> m_worker;
    std::uint64_t m_wakeCheck = 0;
    Analysis m_now;
    std::optional<DeskData> m_seen;  // the desk last looked at
    bool m_hintWanted = false;
    bool m_noMoreOffered = false;
    bool m_countedIndicator = false;
    bool m_indicatorShown = false;
    UndoSearch m_undoSearch;
    std::array<eng::Text*, 2> m_indicator{};
    std::optional<exact::ExactAction> m_shown;
};
