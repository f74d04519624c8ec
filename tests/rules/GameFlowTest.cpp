// A few turns of a game as the table drives the rules: store an undo record, move, score the
// move and the turned card, win check; then undo.
#include "TestDesks.h"

#include "rules/DeskCheck.h"
#include "rules/DeskDatahistory.h"
#include "rules/GamePlayTool.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace testdesk;

namespace {

struct Game {
    DeskData desk;
    std::vector<DeskDatahistory> history;
    int Score = 0, RerollCount = 0, Step = 0, UndoCount = 0;
    bool Draw1 = true, Vegas = false, isDone = false, isWin = false;

    // A tap: the table's path for one card.
    bool Tap(const CardData& card) {
        MoveData m = GamePlayTool::findMoveClick(card, desk);
        if (m.to.LocationCode < 0) return false;
        GameRules::StoreDeskHistory(history, DeskDatahistory(desk, Score, RerollCount, card.ID, -1, Vector3{}, cardStatus::inStock), false);
        GameRules::Count(Step, 1);
        MoveOutcome o = GameRules::MoveDeskData(desk, m.from, m.to, Vegas);
        GameRules::Score(m.from.LocationCode, m.to.LocationCode, false, Vegas, Score);
        if (o.turned && !Vegas) GameRules::Score(-1, -1, true, Vegas, Score);
        WinCheckResult w = GameRules::WinCheck(desk, m.from.LocationCode, m.to.LocationCode, isDone, Draw1, Vegas, RerollCount);
        isDone = isDone || w.done;
        isWin = isWin || w.sureWin;
        return true;
    }
    void Stock() {
        const DeskData before = desk;
        const int score = Score, reroll = RerollCount;
        StockClickResult r = GameRules::StockButtonClick(desk, Draw1, Vegas, false, RerollCount, Score, Step);
        if (r.stored) {
            GameRules::StoreDeskHistory(history, DeskDatahistory(before, score, reroll, -1, -1, Vector3{}, cardStatus::inStock), false);
        }
    }
    bool Undo() {
        const DeskDatahistory* r = GameRules::Undo(history, Vegas, Score, RerollCount, Step, UndoCount);
        if (!r) return false;
        desk._copy(r->deskData);
        GameRules::FinishUndo(history);
        if (!GamePlayTool::IsSureWin(desk, Draw1, Vegas)) isWin = false;
        return true;
    }
};

TEST(GameFlow, UndoTakesBackAMoveThatTurnedACard) {
    Game g;
    // Pile 1: a face-down card under a red 6; pile 4: a black 7.
    g.desk = Builder().Pile(1, {{ID(12, 0), false}, {ID(6, 2), true}}).Pile(4, Up({ID(7, 1)})).Build();
    g.Score = 20;
    const DeskData start = g.desk;
    ASSERT_TRUE(g.Tap(g.desk.Piles[1]._list[1]));
    EXPECT_EQ(g.desk.Piles[1]._list[0].status, cardStatus::topOfPile);
    EXPECT_EQ(g.Score, 25); // pile to pile scores nothing; the turned card 5
    EXPECT_EQ(g.Step, 1);
    ASSERT_TRUE(g.Undo());
    EXPECT_EQ(g.desk, start);
    EXPECT_EQ(g.desk.Piles[1]._list[0].status, cardStatus::unshowedInPlie);
    EXPECT_EQ(g.Score, 18); // the 5 come back off, and the undo costs 2
    EXPECT_EQ(g.Step, 2);
    EXPECT_EQ(g.UndoCount, 1);
    EXPECT_FALSE(g.Undo());
}

TEST(GameFlow, UndoingADrawThreeDealAndARecycle) {
    Game g;
    g.Draw1 = false;
    std::vector<std::int32_t> code(52);
    std::iota(code.begin(), code.end(), 0);
    g.desk = GamePlayTool::MakeDeskData(code);
    const DeskData start = g.desk;
    g.Stock();
    EXPECT_EQ(g.desk.Waste.size(), 3u);
    ASSERT_TRUE(g.Undo());
    EXPECT_EQ(g.desk, start); // the three cards are back in the stock, in order
    for (int k = 0; k < 8; ++k) g.Stock();
    ASSERT_TRUE(g.desk.Stock.empty());
    const DeskData beforeRecycle = g.desk;
    const int step = g.Step;
    g.Stock();
    EXPECT_EQ(g.Step, step); // a recycle is no move
    EXPECT_EQ(g.desk.Stock.size(), 24u);
    ASSERT_TRUE(g.Undo());
    EXPECT_EQ(g.desk, beforeRecycle); // the whole waste is back
    EXPECT_EQ(DeskCheck::Check(g.desk), "");
}

TEST(GameFlow, VegasUndoOfAFoundationMoveTakesItsFiveBack) {
    Game g;
    g.Vegas = true;
    g.desk = Builder().Pile(0, {{ID(9, 0), false}, {ID(1, 2), true}}).Build();
    g.Score = -52; // the stake paid at the first move
    ASSERT_TRUE(g.Tap(g.desk.Piles[0]._list[1]));
    EXPECT_EQ(g.Score, -47); // +5, and turning a card scores nothing in Vegas
    ASSERT_TRUE(g.Undo());
    EXPECT_EQ(g.Score, -52);
    EXPECT_EQ(GameRules::ScoreDisplay(g.Score, true, -104, 300), 144);
    EXPECT_EQ(GameRules::ScoreDisplay(g.Score, false, -104, 300), -52);
}

TEST(GameFlow, LastCardHomeEndsTheGame) {
    Game g;
    g.desk = Builder().Foundation(0, 13, 0).Foundation(1, 13, 1).Foundation(2, 13, 2).Foundation(3, 12, 3)
                 .Pile(5, Up({ID(13, 3)})).Build();
    ASSERT_TRUE(g.Tap(g.desk.Piles[5]._list[0]));
    EXPECT_TRUE(g.isDone);
    EXPECT_TRUE(GamePlayTool::CheckisDone(g.desk));
}

TEST(GameFlow, ReplayOfARecordedLinePlaysOnItsOwnDesk) {
    // Record a line by tapping through a deal, then play it back on the replay model.
    std::vector<std::int32_t> code(52);
    std::iota(code.begin(), code.end(), 0);
    DeskData desk = GamePlayTool::MakeDeskData(code);
    std::vector<MoveData> line;
    int reroll = 0, score = 0, step = 0;
    const MoveData draw(CardData(0, cardStatus::inFoundation, 11, 0), CardData(0, cardStatus::inFoundation, 11, 0));
    for (int s = 0; s < 80; ++s) {
        auto moves = GamePlayTool::findAllMove(desk, false);
        if (moves.empty() || s % 3 == 0) {
            GameRules::StockButtonClick(desk, true, false, true, reroll, score, step);
            line.push_back(draw);
        } else {
            line.push_back(moves.front());
            ASSERT_TRUE(GameRules::MoveDeskData(desk, moves.front().from, moves.front().to, false).applied);
        }
    }
    GamePlayTool tool;
    tool.LoadReplay(code, line);
    for (const MoveData& m : tool.ReplayMoveData) ASSERT_TRUE(tool.ReplayStep(m, true));
    EXPECT_EQ(tool.runtimeDeskdata, desk);
}

} // namespace
