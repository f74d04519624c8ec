// Undo history, hints and the auto-complete step.
#include "TestDesks.h"

#include "rules/DeskDatahistory.h"
#include "rules/GamePlayTool.h"

#include <gtest/gtest.h>

using namespace testdesk;

namespace {

// The desk holds a single stock card whose ID carries the marker, so a test can tell which record
// an undo returned. The remainder keeps the ID inside the 52 cards: marker 300 gives 40.
DeskDatahistory Record(int score, int reroll, int marker) {
    DeskData d;
    d.Makenew();
    d.Stock.emplace_back(marker % 52, cardStatus::inStock, 12, 0);
    return DeskDatahistory(d, score, reroll, -1, -1, Vector3{}, cardStatus::inStock);
}

// The score comes from the record and not from the running total: 10 stored less 2 is 8, and the
// current 25 is dropped. The recycle count falls back from 3 to the stored 2, while the step count
// keeps rising, 4 to 5, because an undo is itself a move.
TEST(Undo, RestoresScoreMinusTwoAndRerollAndCountsAMoveAndAnUndo) {
    std::vector<DeskDatahistory> h;
    GameRules::StoreDeskHistory(h, Record(10, 2, 7), false);
    int score = 25, reroll = 3, step = 4, undos = 0;
    const DeskDatahistory* r = GameRules::Undo(h, false, score, reroll, step, undos);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->deskData.Stock[0].ID, 7);
    EXPECT_EQ(score, 8);
    EXPECT_EQ(reroll, 2);
    EXPECT_EQ(step, 5);
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(h.size(), 1u); // kept until the table has restored it
    // This drops the record, so whatever is needed from r has to be read before the call.
    GameRules::FinishUndo(h);
    EXPECT_TRUE(h.empty());
    // An empty history gives a null pointer and charges nothing: the step count stays at 5.
    EXPECT_EQ(GameRules::Undo(h, false, score, reroll, step, undos), nullptr);
    EXPECT_EQ(step, 5);
}

// The first undo takes the newest record, 30 - 2 = 28, and also lowers the older one from 20 to
// 18. The second then gives 18 - 2 = 16. Without the carried penalty it would give 18, and
// repeated undos would cost only 2 in total.
TEST(Undo, PenaltyStaysWithOlderRecordsAndFloorsAtZero) {
    std::vector<DeskDatahistory> h;
    GameRules::StoreDeskHistory(h, Record(20, 0, 1), false);
    GameRules::StoreDeskHistory(h, Record(30, 0, 2), false);
    int score = 40, reroll = 0, step = 0, undos = 0;
    GameRules::Undo(h, false, score, reroll, step, undos);
    GameRules::FinishUndo(h);
    EXPECT_EQ(score, 28);
    GameRules::Undo(h, false, score, reroll, step, undos);
    GameRules::FinishUndo(h);
    EXPECT_EQ(score, 16); // lowered twice: two undos cost 4 in total
    // A stored 1 less the penalty would be -1; the score stops at 0.
    GameRules::StoreDeskHistory(h, Record(1, 0, 3), false);
    GameRules::Undo(h, false, score, reroll, step, undos);
    EXPECT_EQ(score, 0);
}

// A Vegas score may be negative and an undo costs nothing, so neither the floor nor the 2 points
// apply. FinishUndo is left out here so that the record itself can be checked as well.
TEST(Undo, VegasRestoresTheStoredScoreUnchanged) {
    std::vector<DeskDatahistory> h;
    GameRules::StoreDeskHistory(h, Record(-52, 1, 1), false);
    int score = -47, reroll = 0, step = 0, undos = 0;
    GameRules::Undo(h, true, score, reroll, step, undos);
    EXPECT_EQ(score, -52);
    EXPECT_EQ(h.back().score, -52);
}

TEST(StoreDeskHistory, KeepsTheNewest300AndSkipsAutoPlay) {
    std::vector<DeskDatahistory> h;
    for (int k = 0; k < 301; ++k) GameRules::StoreDeskHistory(h, Record(k, 0, k), false);
    ASSERT_EQ(h.size(), 300u);
    EXPECT_EQ(h.front().score, 1); // the record of the first action is gone
    // The last argument marks auto-play, for which no record is kept.
    GameRules::StoreDeskHistory(h, Record(999, 0, 0), true);
    EXPECT_EQ(h.size(), 300u);
    int score = 0, reroll = 0, step = 0, undos = 0;
    int last = -1;
    // Records come back newest first, from marker 300 down to marker 1. Each round needs its
    // FinishUndo, or the same record would be returned again.
    for (int k = 0; k < 300; ++k) {
        const DeskDatahistory* r = GameRules::Undo(h, true, score, reroll, step, undos);
        ASSERT_NE(r, nullptr);
        last = r->deskData.Stock[0].ID;
        GameRules::FinishUndo(h);
    }
    // Ending on 1 also proves that the auto-play record was skipped. Had it been stored, the limit
    // would have pushed out record 1, leaving 300 entries all the same, and the last ID would be
    // 2.
    EXPECT_EQ(last, 1);
    EXPECT_EQ(GameRules::Undo(h, true, score, reroll, step, undos), nullptr);
    EXPECT_EQ(undos, 300);
}

TEST(GetHint, LegalMovesInTheFindersOrder) {
    DeskData d = Builder()
                     .Pile(0, Up({ID(9, 0), ID(8, 2)}))
                     .Pile(2, Up({ID(10, 2)}))
                     .Pile(3, Up({ID(9, 1)}))
                     .Build();
    auto hint = GameRules::GetHint(d, true, false, 0);
    EXPECT_EQ(hint, GamePlayTool::findAllMove(d, false));
    // The black 9 with its red 8 goes to the red 10, the red 8 alone goes to the other black 9,
    // and that 9 goes to the red 10.
    EXPECT_EQ(hint.size(), 3u);
}

// No move on the table; the hint points at the stock only when a card it can still bring up
// would play, within the mode's recycle limits.
TEST(GetHint, StockAnswer) {
    // Pile 0: a black 5 (suit 0). A red 4 (suit 2) plays onto it.
    const int red4 = ID(4, 2);
    // The stock is listed from the card drawn first, the waste from the bottom up, so the last
    // waste card is the playable one.
    auto desk = [&](std::vector<int> waste, std::vector<int> stock) {
        return Builder().Pile(0, Up({ID(5, 0)})).Waste(waste).Stock(stock).Build();
    };
    // Fillers: two black 9s and a black Jack fit neither the black 5 nor an empty foundation, so
    // only the red 4 can decide a case.
    const int x = ID(9, 0), y = ID(9, 1), z = ID(11, 0);
    struct Case {
        const char* name;
        DeskData d;
        bool draw1, vegas;
        // Recycles already used. In Vegas draw-three the second is the last one; draw-one has
        // none.
        int reroll;
        // True expects an empty list, meaning press the stock; false expects the no-move marker.
        bool stock;
    };
    const Case cases[] = {
        {"draw-one, third from the stock's top", desk({}, {x, y, red4, z}), true, false, 0, true},
        {"draw-three, only the 7th and last of the stock", desk({}, {x, y, z, x + 8, y + 8, z + 4, red4}), false, false,
         0, true},
        {"draw-three, the third stock card", desk({}, {x, y, red4, z}), false, false, 0, true},
        {"draw-three, a card that comes up only after the waste is turned over", desk({x, y}, {red4, z}), false,
         false, 0, true},
        {"draw-three, a card that never comes to the top", desk({}, {x, red4, z, y}), false, false, 0, false},
        {"draw-one, empty stock, inside the waste", desk({red4, x}, {}), true, false, 0, true},
        {"Vegas draw-one, empty stock, inside the waste: no more passes", desk({red4, x}, {}), true, true, 0, false},
        {"Vegas draw-one, in the stock", desk({x}, {y, red4}), true, true, 0, true},
        {"Vegas draw-three after two recycles, only in the next pass", desk({x, y}, {red4, z}), false, true, 2,
         false},
        {"Vegas draw-three with one recycle left", desk({x, y}, {red4, z}), false, true, 1, true},
        {"nothing plays anywhere", desk({x}, {y, z}), true, false, 0, false},
    };
    for (const auto& c : cases) {
        auto hint = GameRules::GetHint(c.d, c.draw1, c.vegas, c.reroll);
        if (c.stock) {
            EXPECT_TRUE(hint.empty()) << c.name;
        } else {
            // The marker is a list of one entry with both ends at location 12, the stock. It is
            // not a playable move, so a caller has to test for it before using the first entry.
            EXPECT_TRUE(GameRules::IsNoMoveMarker(hint)) << c.name;
            ASSERT_EQ(hint.size(), 1u);
            EXPECT_EQ(hint[0].from, CardData(0, cardStatus::inFoundation, 12, 0));
            EXPECT_EQ(hint[0].to, CardData(0, cardStatus::inFoundation, 12, 0));
        }
    }
}

TEST(AutoCompleteStep, PrefersAFoundationMoveThenTheFirstThenTheStock) {
    // Pile 0: red 9; pile 1: black 8 (moves onto pile 0); pile 2: black 2 with foundation 0 at the Ace.
    DeskData d = Builder()
                     .Pile(0, Up({ID(9, 2)}))
                     .Pile(1, Up({ID(13, 3), ID(8, 0)}))
                     .Pile(2, Up({ID(2, 0)}))
                     .Foundation(0, 1, 0)
                     .Build();
    auto all = GamePlayTool::findAllMove(d, false);
    ASSERT_GE(all.size(), 2u);
    // The finder lists a pile move first, so the foundation move chosen below comes from
    // preference and not from list order.
    EXPECT_FALSE(Location::IsFoundation(all[0].to.LocationCode));
    AutoCompleteChoice c = GameRules::AutoCompleteStep(d, true, false, 0);
    ASSERT_TRUE(c.move.has_value());
    EXPECT_EQ(c.move->to.LocationCode, 7);
    EXPECT_EQ(c.move->from.ID, ID(2, 0));

    DeskData noFoundation = Builder().Pile(0, Up({ID(9, 2)})).Pile(1, Up({ID(13, 3), ID(8, 0)})).Build();
    c = GameRules::AutoCompleteStep(noFoundation, true, false, 0);
    ASSERT_TRUE(c.move.has_value());
    EXPECT_EQ(*c.move, GamePlayTool::findAllMove(noFoundation, false).front());

    // The King already heads its pile and gets no listed move, but the red Ace second in the stock
    // can go home.
    DeskData stock = Builder().Pile(0, Up({ID(13, 0)})).Stock({ID(5, 1), ID(1, 2)}).Build();
    c = GameRules::AutoCompleteStep(stock, true, false, 0);
    EXPECT_FALSE(c.move.has_value());
    EXPECT_TRUE(c.stock);
}

TEST(AutoCompleteStep, FinishedAndStuckDesksGiveNothing) {
    DeskData done = Builder().Foundation(0, 13, 0).Foundation(1, 13, 1).Foundation(2, 13, 2).Foundation(3, 13, 3).Build();
    AutoCompleteChoice c = GameRules::AutoCompleteStep(done, true, false, 0);
    EXPECT_FALSE(c.move.has_value());
    EXPECT_FALSE(c.stock);
    // One unplayable waste card, empty stock: the button ignores presses, so pressing would never end.
    LogCapture log;
    DeskData stuck = Builder().Pile(0, Up({ID(13, 0)})).Waste({ID(5, 1)}).Build();
    c = GameRules::AutoCompleteStep(stuck, true, false, 0);
    EXPECT_FALSE(c.move.has_value());
    EXPECT_FALSE(c.stock);
    // The capture starts after the finished desk was tried, so the one line belongs to the stuck
    // desk.
    EXPECT_EQ(log.lines.size(), 1u);
}

// Auto-complete from a sure-won draw-one desk finishes, pressing the stock when nothing plays.
TEST(AutoCompleteStep, PlaysASureWinToTheEnd) {
    // Every card face up: kings to sixes laid out in alternating runs, the rest in the stock.
    DeskData d;
    // A fresh DeskData has no piles, so this must come before Piles is indexed.
    d.Makenew();
    for (int s = 0; s < 4; ++s) {
        for (int r = 13; r >= 6; --r) {
            // pile s holds suit s for even ranks and the partner colour's suit for odd ranks
            int suit = (r % 2 == 0) ? s : (s ^ 2);
            // Flipping between s and s ^ 2 pairs suit 0 with 2 and 1 with 3, black with red. Pile
            // 0 runs King of suit 2, Queen of suit 0, Jack of suit 2, and no card is used twice.
            d.Piles[s]._list.emplace_back(ID(r, suit), cardStatus::showedInPlieButNotTop);
        }
        d.Piles[s]._list.back().status = cardStatus::topOfPile;
    }
    // The 20 low cards are drawn Aces first and rank by rank, so each can go straight home.
    for (int r = 1; r <= 5; ++r)
        for (int s = 3; s >= 0; --s) d.Stock.emplace_back(ID(r, s), cardStatus::inStock);
    // The cards were added with only an ID and a status, so the desk is updated before the rules
    // read it.
    GameRules::UpdateCurrentDeskData(d);
    ASSERT_TRUE(GamePlayTool::IsSureWin(d, true, false));
    int reroll = 0, score = 0, step = 0;
    int steps = 0;
    // The cap ends the loop if play stops making progress; the check after it then fails instead
    // of the test hanging.
    while (!GamePlayTool::CheckisDone(d) && steps < 2000) {
        AutoCompleteChoice c = GameRules::AutoCompleteStep(d, true, false, reroll);
        if (c.move) {
            ASSERT_TRUE(GameRules::MoveDeskData(d, c.move->from, c.move->to, false).applied);
        } else {
            // With neither a move nor a stock press the desk would stay the same on each pass, so
            // the test stops here.
            ASSERT_TRUE(c.stock);
            GameRules::StockButtonClick(d, true, false, false, reroll, score, step);
        }
        ++steps;
    }
    EXPECT_TRUE(GamePlayTool::CheckisDone(d));
}

} // namespace
