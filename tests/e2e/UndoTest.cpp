// Undo in the whole game: the HUD's undo button takes actions back one at a time, each with its
// restoring animation, and the desk, score and counters return to what they were.
#include "tests/e2e/E2EHost.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rules/LocationCodes.h"
#include "table/Card.h"
#include "ui/GameplayUI.h"

#include <gtest/gtest.h>

namespace {

constexpr int CardId(int rank, int suit) { return (rank - 1) * 4 + suit; }

// Three plays: the Ace of spades home (turning the card under it), a run of four onto the ten of
// hearts, the two of diamonds onto the three of clubs; the kings have nowhere to go.
DeskData ThreeMoveDesk() {
    tabletest::DeskSpec spec;
    spec.piles[0] = {{1, false}, {CardId(1, 0), true}};
    spec.piles[1] = {{2, false}, {3, false}, {CardId(10, 2), true}};
    spec.piles[2] = {{4, false}, {CardId(9, 1), true}, {CardId(8, 2), true}, {CardId(7, 1), true}, {CardId(6, 2), true}};
    spec.piles[3] = {{5, false}, {CardId(3, 1), true}};
    spec.piles[4] = {{6, false}, {CardId(2, 3), true}};
    spec.piles[5] = {{8, false}, {CardId(13, 0), true}};
    spec.piles[6] = {{10, false}, {CardId(13, 1), true}};
    return tabletest::MakeDesk(spec);
}

class Undo : public e2e::GameTest {
protected:
    // Waits until the restoring sequence has released the table.
    bool Settle() {
        Host().Step(2);
        return Host().WaitUntil([this] { return !InputBlocked(); }, 600) && Host().WaitUntilSettled(600);
    }
    // Waits until no card flies or turns (a press on a turning card is ignored by the table).
    void WaitForTable() {
        Host().Step(2);
        Host().WaitUntil(
            [this] {
                if (InputBlocked() || !gm->CardMoving.empty() || !gm->TempCard.empty()) return false;
                for (Card* c : gm->cardsList)
                    if (c->isFliping) return false;
                return true;
            },
            600);
        Host().WaitUntilSettled(600);
    }
    void StartPlaying() {
        gs->currentGameState.isPlaying = true;
        gs->currentGameState.deskDatahistory.clear();
    }
    Card* CardObject(int id) { return gm->cardsList[std::size_t(id)]; }
};

TEST_F(Undo, RightAfterADropRestoresDeskScoreCountersAndTurnsTheCardBackDown) {
    Lay(ThreeMoveDesk(), true, gamesModeState::Random);
    StartPlaying();
    auto& game = gs->currentGameState;
    game.Score = 1;
    game.RerollCount = 1;
    const DeskData before = gm->CurrentDeskData();

    ASSERT_TRUE(Host().DragTo("Card0", "Foundation0"));
    WaitForTable();
    ASSERT_EQ(gm->FoundationsList[0].size(), 1u) << "the Ace did not land";
    ASSERT_EQ(game.deskDatahistory.size(), 1u);
    EXPECT_EQ(game.Score, 16); // 10 home + 5 for the card turned up
    game.RerollCount = 3;
    const int step = game.Step;
    const int undos = game.UndoCount;

    ASSERT_TRUE(Host().Tap("UndoButton"));
    EXPECT_TRUE(InputBlocked()) << "the restoring sequence blocks input from the press on";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(gm->CurrentDeskData(), before);
    EXPECT_EQ(game.deskData, before);
    EXPECT_EQ(game.Score, 0) << "1 - 2 is floored at 0";
    EXPECT_EQ(game.RerollCount, 1);
    EXPECT_EQ(game.Step, step + 1);
    EXPECT_EQ(game.UndoCount, undos + 1);
    EXPECT_TRUE(game.deskDatahistory.empty());
    // The card under the Ace is face down again, on screen too.
    Card* under = CardObject(1);
    EXPECT_EQ(under->cardData.status, cardStatus::unshowedInPlie);
    EXPECT_EQ(under->CardImage->GetSprite(), under->backTexture);
    EXPECT_EQ(gm->PileList[0].back(), CardObject(0));
    EXPECT_EQ(GameplayUI::Instance()->ScoreText[0]->GetText(), "0");

    // With nothing left to take back, the button does nothing.
    ASSERT_TRUE(Host().Tap("UndoButton"));
    EXPECT_FALSE(InputBlocked());
    EXPECT_EQ(game.UndoCount, undos + 1);
}

TEST_F(Undo, HeldButtonUndoesMoveAfterMoveOnePerFinishedAnimation) {
    Lay(ThreeMoveDesk(), true, gamesModeState::Random);
    StartPlaying();
    const DeskData start = gm->CurrentDeskData();
    // The Ace of spades home, the Ace of clubs it uncovered after it, the two onto the three.
    for (const char* card : {"Card0", "Card1", "Card7"}) {
        ASSERT_TRUE(Host().Tap(card)) << card;
        WaitForTable();
    }
    auto& history = gs->currentGameState.deskDatahistory;
    ASSERT_EQ(history.size(), 3u);

    const auto pos = Host().ScreenPositionOf("UndoButton");
    ASSERT_TRUE(pos);
    Host().PointerDown(*pos);
    std::vector<int> undoFrames;
    std::size_t last = history.size();
    bool blockedBetween = true;
    for (int frame = 0; frame < 60; ++frame) {
        Host().Step(1);
        if (history.size() < last) {
            EXPECT_TRUE(blockedBetween) << "an undo started while the previous one still ran";
            undoFrames.push_back(frame);
            last = history.size();
            blockedBetween = false;
        }
        if (InputBlocked()) blockedBetween = true;
    }
    Host().PointerUp(*pos);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(history.empty());
    EXPECT_EQ(undoFrames.size(), 3u);
    for (std::size_t i = 1; i < undoFrames.size(); ++i)
        EXPECT_GE(undoFrames[i] - undoFrames[i - 1], 8) << "each undo waits for the animation before it";
    EXPECT_EQ(gm->CurrentDeskData(), start);
    EXPECT_EQ(gs->currentGameState.UndoCount, 3);
}

TEST_F(Undo, OfADrawThreeDealSendsTheCardsBackToTheStock) {
    tabletest::DeskSpec spec;
    spec.piles[0] = {{CardId(13, 0), true}};
    spec.waste = {CardId(5, 2), CardId(6, 3)};
    Lay(tabletest::MakeDesk(spec), false, gamesModeState::Random);
    StartPlaying();
    const DeskData before = gm->CurrentDeskData();
    ASSERT_TRUE(Host().Tap("StockButton"));
    WaitForTable();
    ASSERT_EQ(gm->CurrentDeskData().Waste.size(), 5u);

    ASSERT_TRUE(Host().Tap("UndoButton"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(gm->CurrentDeskData(), before);
    ASSERT_EQ(gm->Waste.size(), 2u);
    EXPECT_EQ(gm->Stock.size(), before.Stock.size());
    for (std::size_t i = 0; i < gm->Stock.size(); ++i)
        EXPECT_EQ(gm->Stock[i]->cardData.ID, before.Stock[i].ID) << "stock order at " << i;
    for (Card* c : gm->cardsList) EXPECT_FLOAT_EQ(c->GetGameObject()->Transform()->LocalScale().x, 1.0f);
}

TEST_F(Undo, OfARecycleBringsTheWholeWasteBackWithItsLastThreeFanned) {
    tabletest::DeskSpec spec;
    spec.piles[0] = {{CardId(13, 0), true}};
    for (int id = 0; id < 52; ++id)
        if (id != CardId(13, 0)) spec.waste.push_back(id);
    Lay(tabletest::MakeDesk(spec), true, gamesModeState::Random);
    StartPlaying();
    const DeskData before = gm->CurrentDeskData();
    ASSERT_TRUE(before.Stock.empty());
    ASSERT_TRUE(Host().Tap("StockButton")); // turn the waste over
    WaitForTable();
    ASSERT_TRUE(gm->CurrentDeskData().Waste.empty());

    ASSERT_TRUE(Host().Tap("UndoButton"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(gm->CurrentDeskData(), before);
    ASSERT_EQ(gm->Waste.size(), before.Waste.size());
    EXPECT_TRUE(gm->Stock.empty());
    // The fan: the last three hang from the waste base one on another, the rest lie stacked.
    const std::size_t n = gm->Waste.size();
    EXPECT_EQ(gm->Waste[n - 3]->GetGameObject()->Parent(), gm->WasteLayout);
    EXPECT_EQ(gm->Waste[n - 2]->GetGameObject()->Parent(), gm->Waste[n - 3]->GetGameObject());
    EXPECT_EQ(gm->Waste[n - 1]->GetGameObject()->Parent(), gm->Waste[n - 2]->GetGameObject());
    EXPECT_EQ(gm->Waste[0]->GetGameObject()->Parent(), gm->WasteHolder);
    for (std::size_t i = n - 3; i < n; ++i) {
        EXPECT_TRUE(gm->Waste[i]->CardImage->IsEnabled());
        EXPECT_EQ(gm->Waste[i]->CardImage->GetSprite(), gm->Waste[i]->frontTexture);
    }
}

TEST_F(Undo, ARecordWithABrokenDeskIsDroppedAndChangesNothing) {
    Lay(ThreeMoveDesk(), true, gamesModeState::Random);
    StartPlaying();
    auto& game = gs->currentGameState;
    DeskData broken = gm->CurrentDeskData();
    broken.Piles[0]._list.push_back(broken.Piles[1]._list.back()); // one card in two places
    game.deskDatahistory.emplace_back(gm->CurrentDeskData(), 40, 0, -1, -1, ::Vector3{}, cardStatus::inStock);
    game.deskDatahistory.emplace_back(broken, 30, 2, -1, -1, ::Vector3{}, cardStatus::inStock);
    game.Score = 50;
    const DeskData desk = gm->CurrentDeskData();
    e2e::LogCapture log;
    ASSERT_TRUE(Host().Tap("UndoButton"));
    EXPECT_EQ(log.Count("broken desk was dropped"), 1u);
    EXPECT_FALSE(InputBlocked());
    EXPECT_EQ(game.deskDatahistory.size(), 1u);
    EXPECT_EQ(game.Score, 50);
    EXPECT_EQ(game.UndoCount, 0);
    EXPECT_EQ(gm->CurrentDeskData(), desk);
    // The sound record below it still undoes.
    ASSERT_TRUE(Host().Tap("UndoButton"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(game.Score, 38);
    EXPECT_TRUE(game.deskDatahistory.empty());
}

TEST_F(Undo, InVegasAFoundationMoveGivesItsPointsBackAndKeepsTheStakeSpent) {
    Lay(ThreeMoveDesk(), true, gamesModeState::Vegas);
    gs->currentGameState.deskDatahistory.clear();
    gs->StartPlay();
    auto& game = gs->currentGameState;
    const int bank = gs->playerStat.Vegas.MoneyCost;
    const int score = game.Score;
    ASSERT_TRUE(Host().Tap("Card0"));
    WaitForTable();
    ASSERT_EQ(game.Score, score + 5);
    ASSERT_TRUE(Host().Tap("UndoButton"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(game.Score, score) << "no undo penalty in Vegas";
    EXPECT_EQ(gs->playerStat.Vegas.MoneyCost, bank);
}

} // namespace

namespace {

class UndoThenTap : public e2e::GameTest {};

// A tap made while an undo's cards are still flying back is played once the undo has ended,
// not silently dropped by the input blocker.
TEST_F(UndoThenTap, AStockTapRightAfterAnUndoStillDeals) {
    ASSERT_TRUE(Host().Tap("StockButton"));
    Host().WaitUntilSettled(600);
    const std::size_t dealt = gs->currentGameState.deskData.Waste.size();
    ASSERT_GE(dealt, 1u);
    for (int frames : {3, 6, 10}) {
        SCOPED_TRACE(frames);
        ASSERT_TRUE(Host().Tap("UndoButton"));
        Host().Step(frames);
        ASSERT_TRUE(Host().Tap("StockButton"));
        Host().WaitUntilSettled(600);
        EXPECT_EQ(gs->currentGameState.deskData.Waste.size(), dealt) << "undone, then dealt again";
        EXPECT_FALSE(InputBlocked());
    }
}

} // namespace
