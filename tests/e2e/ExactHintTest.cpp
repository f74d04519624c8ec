// The exact solver in the whole game: the hint follows a winning line (and stays with the player
// who follows it), a lost desk offers "undo to the last winnable position" and shows the fatal
// move, "no more moves" comes by itself, and the "still winnable?" indicator.
#include "tests/e2e/E2EHost.h"
#include "tests/e2e/LibraryPlayer.h"

#include "presentation/AnimationManager.h"
#include "session/ExactAdvisor.h"
#include "session/ExactWorker.h"
#include "ui/GameScreen.h"
#include "ui/LocalizationManager.h"
#include "ui/UIManager.h"
#include "util/Existing.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr int CardId(int rank, int suit) { return (rank - 1) * 4 + suit; }

// Vegas draw-one, one pass through the stock: the stock holds the Ace and the Two of spades, every
// other suit is home, the other spades stand in all seven piles (none empty, so no King can come
// down). Drawing twice buries the Ace under the Two for good.
DeskData OnePassDesk() {
    tabletest::DeskSpec spec;
    spec.piles[0] = {{CardId(13, 0), false}, {CardId(12, 0), false}, {CardId(11, 0), false}, {CardId(10, 0), false},
                     {CardId(3, 0), true}};
    for (int p = 1; p < 7; ++p) spec.piles[std::size_t(p)] = {{CardId(3 + p, 0), true}};
    spec.foundationTops = {-1, 12, 12, 12};
    spec.stock = {CardId(1, 0), CardId(2, 0)};
    return tabletest::MakeDesk(spec);
}

solver::SolverMove ToSolverMove(const exact::ExactAction& a) {
    if (a.stock) return solver::SolverMove::StockDraw();
    auto card = [](const CardData& c) {
        return solver::SolverCard{c.ID, static_cast<int>(c.status), c.LocationCode, c.index};
    };
    return {card(a.move.from), card(a.move.to)};
}

class ExactHint : public e2e::GameTest {
protected:
    ExactAdvisor* Advisor() { return Existing<ExactAdvisor>(); }
    AnimationManager* Am() { return AnimationManager::Instance(); }
    bool WaitVerdict() {
        return Host().WaitUntil([&] { return Advisor()->CurrentVerdict().has_value(); }, 1200);
    }
    bool PopUpOpen() { return UIManager::Instance()->IsActiveDialog(GameScreen::PopUp); }
};

TEST_F(ExactHint, TheHintFollowsAWinningLineAndFollowingItKeepsTheLine) {
    ASSERT_NE(Advisor(), nullptr);
    ASSERT_TRUE(gs->playerStat.setting.ExactHint) << "on by default";
    ASSERT_FALSE(gs->playerStat.setting.WinnableIndicator) << "off by default";
    ASSERT_TRUE(WaitVerdict());
    ASSERT_EQ(*Advisor()->CurrentVerdict(), exact::Verdict::Win) << "a library deal is winnable";
    e2e_library::Player player(*run);
    for (int step = 0; step < 6; ++step) {
        ASSERT_TRUE(Host().Tap("HintButton"));
        // The line is known: the hint starts at once, without a new search.
        ASSERT_TRUE(Am()->isHint) << "step " << step;
        ASSERT_TRUE(Advisor()->ShownAction().has_value());
        const exact::ExactAction shown = *Advisor()->ShownAction();
        ASSERT_TRUE(Host().WaitUntil([&] { return !Am()->isHint; }, 900));
        ASSERT_TRUE(player.Settle());
        const std::string error = player.Play(ToSolverMove(shown), static_cast<std::size_t>(step));
        ASSERT_EQ(error, "");
        Host().Step(1);
        ASSERT_EQ(Advisor()->CurrentVerdict(), std::optional<exact::Verdict>(exact::Verdict::Win)) << "step " << step;
    }
}

TEST_F(ExactHint, ALostDeskOffersNoMoreMovesThenUndoesToTheLastWinnablePositionAndShowsTheFatalMove) {
    Lay(OnePassDesk(), true, gamesModeState::Vegas);
    ASSERT_TRUE(WaitVerdict());
    EXPECT_EQ(*Advisor()->CurrentVerdict(), exact::Verdict::Win);
    e2e_library::Player player(*run);
    ASSERT_EQ(player.Play(solver::SolverMove::StockDraw(), 0), "");
    ASSERT_EQ(player.Play(solver::SolverMove::StockDraw(), 1), "");
    ASSERT_EQ(gs->currentGameState.deskDatahistory.size(), 2u);
    ASSERT_TRUE(WaitVerdict());
    EXPECT_EQ(*Advisor()->CurrentVerdict(), exact::Verdict::Dead);
    // Nothing visible can help: offered without the hint button.
    ASSERT_TRUE(Host().WaitUntil([&] { return Advisor()->NoMoreMovesOffered() && PopUpOpen(); }, 300));
    UIManager::Instance()->DoNoThing();
    ASSERT_TRUE(Host().WaitUntil([&] { return !PopUpOpen(); }, 300));
    Host().WaitUntilSettled(300);

    const int undos = gs->currentGameState.UndoCount;
    ASSERT_TRUE(Host().Tap("HintButton"));
    ASSERT_TRUE(Host().WaitUntil([&] { return PopUpOpen(); }, 300)) << "the lost desk is told";
    Host().WaitUntilSettled(300);
    ASSERT_TRUE(Host().Tap("btnOK")) << "undo to the last winnable position";
    ASSERT_TRUE(Host().WaitUntil([&] { return !Advisor()->IsUndoSearching() && Am()->isHint; }, 1200));
    // The newest winnable record: after the first draw (the Ace on the waste can still go home).
    EXPECT_EQ(gs->currentGameState.deskDatahistory.size(), 1u);
    ASSERT_EQ(gm->CurrentDeskData().Waste.size(), 1u);
    EXPECT_EQ(gm->CurrentDeskData().Waste.back().ID, CardId(1, 0));
    EXPECT_EQ(gs->currentGameState.UndoCount, undos + 1) << "one undo of several actions";
    // The fatal action was the second draw: the hint shows the stock.
    EXPECT_TRUE(Am()->CardHintList.size() <= 1u);
    Host().Step(2);
    ASSERT_TRUE(WaitVerdict());
    EXPECT_EQ(*Advisor()->CurrentVerdict(), exact::Verdict::Win);
}

TEST_F(ExactHint, TheIndicatorShowsTheVerdictAndCountsAsAHint) {
    gs->playerStat.setting.WinnableIndicator = true;
    const int hints = gs->currentGameState.HintCount;
    Lay(OnePassDesk(), true, gamesModeState::Vegas);
    ASSERT_TRUE(WaitVerdict());
    Host().Step(1);
    LocalizationManager* loc = LocalizationManager::Instance();
    EXPECT_EQ(Advisor()->IndicatorText(), loc->GetLocalizedValue("Gameplay_Winnable_Yes"));
    EXPECT_EQ(gs->currentGameState.HintCount, hints + 1);
    e2e_library::Player player(*run);
    ASSERT_EQ(player.Play(solver::SolverMove::StockDraw(), 0), "");
    ASSERT_EQ(player.Play(solver::SolverMove::StockDraw(), 1), "");
    ASSERT_TRUE(WaitVerdict());
    Host().Step(1);
    EXPECT_EQ(Advisor()->IndicatorText(), loc->GetLocalizedValue("Gameplay_Winnable_No"));
    gs->playerStat.setting.WinnableIndicator = false;
    Host().Step(2);
    EXPECT_EQ(Advisor()->IndicatorText(), "");
}

// The worker gives the same verdict and line on its thread and in frame slices.
TEST(ExactWorkerModes, ThreadAndSlicesAgree) {
    const auto& win = e2e_library::ShortestWin();
    const DeskData desk = GamePlayTool::MakeDeskData(win.record.DeskCode);
    std::vector<exact::ExactResult> results;
    for (const bool sliced : {false, true}) {
        ExactWorker worker(sliced);
        ExactWorker::Job job;
        job.desk = desk;
        job.rules = {win.Path.rfind("1/", 0) == 0, false, 0};
        job.budgetMs = 0;
        worker.Submit(job);
        std::optional<ExactWorker::Done> done;
        for (int frame = 0; frame < 100000 && !done; ++frame) {
            done = worker.Poll(2.0);
            if (!done) std::this_thread::yield();
        }
        ASSERT_TRUE(done.has_value());
        results.push_back(done->result);
    }
    EXPECT_EQ(results[0].verdict, exact::Verdict::Win);
    EXPECT_EQ(results[0].verdict, results[1].verdict);
    EXPECT_EQ(results[0].line, results[1].line);
}

} // namespace
