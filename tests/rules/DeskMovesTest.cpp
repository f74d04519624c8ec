// Applying moves to the desk, the drop path against the tap path, and refused records.
#include "TestDesks.h"

#include "rules/DeskCheck.h"
#include "rules/GamePlayTool.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

using namespace testdesk;

namespace {

// Pile 2: three face-down cards, then a face-up run red 9, black 8, red 7 (positions 3-5).
// Pile 6: a black 10 on top of a face-down card.
DeskData RunDesk() {
    // ID takes a rank and a suit number. Suits 0 and 1 are black, 2 and 3 are red, so ID(9, 2) is
    // the red 9 and ID(10, 1) the black 10 that can receive it.
    return Builder()
        .Pile(2, {{ID(1, 0), false}, {ID(1, 1), false}, {ID(2, 0), false},
                  {ID(9, 2), true}, {ID(8, 0), true}, {ID(7, 3), true}})
        .Pile(6, {{ID(13, 2), false}, {ID(10, 1), true}})
        .Build();
}

TEST(MoveDeskData, RunKeepsItsOrderAndTheUncoveredCardTurnsAndScores) {
    // The desk must end up the same under both rule sets; only the points differ.
    for (bool vegas : {false, true}) {
        DeskData d = RunDesk();
        // This is a copy on purpose, as the move takes the element out of the very list it is read
        // from.
        const CardData from = d.Piles[2]._list[3];
        MoveOutcome o = GameRules::MoveDeskData(d, from, CardData(from.ID, from.status, 6, 2), vegas);
        ASSERT_TRUE(o.applied);
        // The run starts at index 3 of a pile of six, so cards 3, 4 and 5 travel together.
        EXPECT_EQ(o.movedCards, 3);
        EXPECT_TRUE(o.turned);
        // Uncovering a face-down card earns 5 points, but nothing under vegas rules.
        EXPECT_EQ(o.points, vegas ? 0 : 5);
        const std::vector<CardData> pile6 = {
            {ID(13, 2), cardStatus::unshowedInPlie, 6, 0},
            {ID(10, 1), cardStatus::showedInPlieButNotTop, 6, 1},
            {ID(9, 2), cardStatus::showedInPlieButNotTop, 6, 2},
            {ID(8, 0), cardStatus::showedInPlieButNotTop, 6, 3},
            {ID(7, 3), cardStatus::topOfPile, 6, 4},
        };
        EXPECT_EQ(d.Piles[6]._list, pile6);
        ASSERT_EQ(d.Piles[2]._list.size(), 3u);
        // The card left on top has changed from face-down to topOfPile, with its place in the pile
        // untouched.
        EXPECT_EQ(d.Piles[2]._list[2], CardData(ID(2, 0), cardStatus::topOfPile, 2, 2));
    }
}

// Runs one move for each pair of source and target kinds and compares the complete target list.
// Locations 0 to 6 are piles, 7 to 10 foundations, 11 the waste and 12 the stock.
TEST(MoveDeskData, EachKindOfMove) {
    struct Case {
        const char* name;
        DeskData desk;
        CardData from;
        int to;
        std::vector<CardData> target; // the target list afterwards
        bool turned;
    };
    // Foundation takes the slot, the number of cards and the suit. Here slot 2, which is location
    // 9, holds ace to three of suit 2, so the 4 of that suit on the waste fits there as well as on
    // the black 5.
    DeskData wasteDesk = Builder().Pile(1, Up({ID(5, 0)})).Foundation(2, 3, 2).Waste({ID(9, 0), ID(4, 2)}).Build();
    // The slot and the suit are independent: slot 0 holds suit 2 here.
    DeskData foundationDesk = Builder().Pile(4, Up({ID(6, 1)})).Foundation(0, 5, 2).Build();
    DeskData pileDesk = Builder().Pile(0, {{ID(3, 3), false}, {ID(2, 0), true}}).Foundation(1, 1, 0).Build();
    // The face-down card beneath the king matters, because it is what makes this move turn a card.
    DeskData kingDesk = Builder().Pile(0, {{ID(3, 3), false}, {ID(13, 0), true}}).Build();
    const Case cases[] = {
        {"waste to pile", wasteDesk, wasteDesk.Waste[1], 1,
         {{ID(5, 0), cardStatus::showedInPlieButNotTop, 1, 0}, {ID(4, 2), cardStatus::topOfPile, 1, 1}}, false},
        {"waste to foundation", wasteDesk, wasteDesk.Waste[1], 9,
         {{ID(1, 2), cardStatus::inFoundation, 9, 0}, {ID(2, 2), cardStatus::inFoundation, 9, 1},
          {ID(3, 2), cardStatus::inFoundation, 9, 2}, {ID(4, 2), cardStatus::inFoundation, 9, 3}},
         false},
        {"foundation to pile", foundationDesk, foundationDesk.Foundations[0]._list[4], 4,
         {{ID(6, 1), cardStatus::showedInPlieButNotTop, 4, 0}, {ID(5, 2), cardStatus::topOfPile, 4, 1}}, false},
        {"pile to foundation", pileDesk, pileDesk.Piles[0]._list[1], 8,
         {{ID(1, 0), cardStatus::inFoundation, 8, 0}, {ID(2, 0), cardStatus::inFoundation, 8, 1}}, true},
        {"king to an empty pile", kingDesk, kingDesk.Piles[0]._list[1], 5,
         {{ID(13, 0), cardStatus::topOfPile, 5, 0}}, true},
    };
    for (const auto& c : cases) {
        DeskData d = c.desk;
        // The target index is left at 0 in each case. The move has to work out the real one, such
        // as 3 for the fourth card on the foundation.
        MoveOutcome o = GameRules::MoveDeskData(d, c.from, CardData(c.from.ID, c.from.status, c.to, 0), false);
        ASSERT_TRUE(o.applied) << c.name;
        EXPECT_EQ(o.turned, c.turned) << c.name;
        // Foundation codes start at 7, so code 9 is Foundations[2].
        const auto& target = Location::IsPile(c.to) ? d.Piles[c.to]._list : d.Foundations[c.to - 7]._list;
        EXPECT_EQ(target, c.target) << c.name;
        // The card has left its source.
        if (c.from.LocationCode == 11) {
            // The waste held two cards, and only the top one may leave.
            EXPECT_EQ(d.Waste.size(), 1u) << c.name;
        }
    }
}

// A refused record must leave the desk exactly as it was and log a single warning, so a bad record
// cannot half-apply.
TEST(MoveDeskData, RecordsThatDoNotMatchTheDeskChangeNothingAndAreLogged) {
    DeskData base = RunDesk();
    // One waste card and one foundation card are added so that records from those places can point
    // at real cards.
    base.Waste.emplace_back(ID(12, 0), cardStatus::inWaste, 11, 0);
    base.Foundations[3]._list.emplace_back(ID(1, 3), cardStatus::inFoundation, 10, 0);
    struct Case {
        const char* name;
        CardData from;
        int to;
    };
    // Pile 2 has valid indexes 0 to 5, so 6 is just past its end. The absent card uses the valid
    // index 5, where the red 7 lies, which shows that the ID is compared as well as the position.
    // The run to a foundation starts at the black 8 with the 7 on it, and a foundation takes one
    // card at a time.
    const Case cases[] = {
        {"same pile", base.Piles[2]._list[3], 2},
        {"index past the pile", CardData(ID(7, 3), cardStatus::topOfPile, 2, 6), 6},
        {"negative index", CardData(ID(7, 3), cardStatus::topOfPile, 2, -1), 6},
        {"absent card", CardData(ID(5, 1), cardStatus::topOfPile, 2, 5), 6},
        {"face-down card", base.Piles[2]._list[1], 6},
        {"waste index past the end", CardData(ID(12, 0), cardStatus::inWaste, 11, 3), 6},
        {"waste card to the stock", base.Waste[0], 12},
        {"foundation to foundation", base.Foundations[3]._list[0], 7},
        {"from the stock", CardData(ID(3, 1), cardStatus::inStock, 12, 0), 6},
        {"pile to nowhere", base.Piles[2]._list[5], -1},
        {"run to a foundation", base.Piles[2]._list[4], 7},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case makes the count of exactly one line belong to that case.
        LogCapture log;
        DeskData d = base;
        MoveOutcome o = GameRules::MoveDeskData(d, c.from, CardData(c.from.ID, c.from.status, c.to, 0), false);
        EXPECT_FALSE(o.applied) << c.name;
        EXPECT_EQ(d, base) << c.name;
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_EQ(log.lines[0].first, RulesLog::Level::Warning) << c.name;
    }
}

// The drop path (StoreMove over records) and the tap path (findMoveClick + MoveDeskData + the
// score of the move) leave the same desk and the same score.
TEST(StoreMove, DropAndTapLeaveIdenticalDesks) {
    std::mt19937 rng(77);
    for (int game = 0; game < 20; ++game) {
        std::vector<std::int32_t> code(52);
        std::iota(code.begin(), code.end(), 0);
        std::shuffle(code.begin(), code.end(), rng);
        DeskData tap = GamePlayTool::MakeDeskData(code);
        // Both desks start equal and get the same moves, so the first difference points at the
        // step that caused it.
        DeskData drop = tap;
        int tapScore = 0, dropScore = 0, reroll = 0, step = 0;
        for (int s = 0; s < 120; ++s) {
            // Candidates are copies of the face-up pile cards and the top waste card, so they stay
            // valid while the desks change.
            std::vector<CardData> candidates;
            for (const auto& p : tap.Piles)
                for (const auto& c : p._list)
                    if (Cards::IsFaceUpInPile(c.status)) candidates.push_back(c);
            if (!tap.Waste.empty()) candidates.push_back(tap.Waste.back());
            std::shuffle(candidates.begin(), candidates.end(), rng);
            bool moved = false;
            for (const CardData& c : candidates) {
                MoveData m = GamePlayTool::findMoveClick(c, tap);
                // A negative location means the finder has no place for this card, and the next
                // candidate is tried.
                if (m.to.LocationCode < 0) continue;
                MoveOutcome a = GameRules::MoveDeskData(tap, m.from, m.to, false);
                ASSERT_TRUE(a.applied);
                // MoveDeskData takes no running score, so the tap path adds the move's score
                // separately. StoreMove gets only the card and the target location and updates
                // dropScore itself.
                GameRules::Score(m.from.LocationCode, m.to.LocationCode, false, false, tapScore);
                MoveOutcome b = GameRules::StoreMove(drop, c, m.to.LocationCode, false, dropScore);
                ASSERT_TRUE(b.applied);
                EXPECT_EQ(a.turned, b.turned);
                moved = true;
                break;
            }
            if (!moved) {
                // The second click works on copies, so both clicks start from the same counters.
                // Passing reroll and step to both would advance them twice for a single turn of
                // the stock.
                int r2 = reroll, st2 = step, sc2 = dropScore;
                GameRules::StockButtonClick(tap, true, false, false, reroll, tapScore, step);
                GameRules::StockButtonClick(drop, true, false, false, r2, sc2, st2);
                dropScore = sc2;
            }
            ASSERT_EQ(tap, drop);
            ASSERT_EQ(tapScore, dropScore);
            // Check returns an empty text when it finds nothing wrong with the desk.
            ASSERT_EQ(DeskCheck::Check(tap), "");
        }
    }
}

TEST(UpdateCurrentDeskData, GivesEveryRecordItsPlace) {
    DeskData d = RunDesk();
    // The records are given a wrong index and wrong locations. Renumbering must take both from the
    // list a card is actually in, so the stock card marked location 0, index 7 becomes location
    // 12, index 0.
    d.Piles[2]._list[0].index = 9;
    d.Piles[2]._list[0].LocationCode = 5;
    d.Stock.emplace_back(ID(4, 1), cardStatus::inStock, 0, 7);
    GameRules::UpdateCurrentDeskData(d);
    EXPECT_EQ(d.Piles[2]._list[0], CardData(ID(1, 0), cardStatus::unshowedInPlie, 2, 0));
    EXPECT_EQ(d.Stock[0], CardData(ID(4, 1), cardStatus::inStock, 12, 0));
}

TEST(ReplayModel, MoveKeepsFoundationMovesAndRefusesAbsentCards) {
    GamePlayTool tool;
    // The foundation in slot 0 runs up to the red 5, which fits on the black 6 in pile 4.
    tool.runtimeDeskdata = Builder().Pile(4, Up({ID(6, 1)})).Foundation(0, 5, 2).Build();
    const CardData five = tool.runtimeDeskdata.Foundations[0]._list.back();
    EXPECT_TRUE(tool.Move(five, CardData(five.ID, five.status, 4, 1)));
    EXPECT_EQ(tool.runtimeDeskdata.Piles[4]._list.back(), CardData(ID(5, 2), cardStatus::topOfPile, 4, 1));
    EXPECT_EQ(tool.runtimeDeskdata.Foundations[0]._list.size(), 4u);

    LogCapture log;
    const DeskData before = tool.runtimeDeskdata;
    // The first record names a waste card although the waste is empty. The second would put the 6
    // onto its own pile. Each is refused with one log line and no change.
    EXPECT_FALSE(tool.Move(CardData(ID(9, 0), cardStatus::inWaste, 11, 0), CardData(ID(9, 0), cardStatus::inWaste, 4, 2)));
    EXPECT_FALSE(tool.Move(CardData(ID(6, 1), cardStatus::showedInPlieButNotTop, 4, 0),
                           CardData(ID(6, 1), cardStatus::showedInPlieButNotTop, 4, 2)));
    EXPECT_EQ(tool.runtimeDeskdata, before);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(ReplayModel, RollDealsAndRecyclesWithIndexesRenumbered) {
    GamePlayTool tool;
    std::vector<std::int32_t> code(52);
    // With the cards in ID order, the seven piles take 1 + 2 + ... + 7 = 28 cards, IDs 0 to 27,
    // and the stock is left with IDs 28 to 51.
    std::iota(code.begin(), code.end(), 0);
    tool.runtimeDeskdata = GamePlayTool::MakeDeskData(code);
    tool.Roll(false);
    EXPECT_EQ(tool.runtimeDeskdata.Waste.size(), 3u);
    EXPECT_EQ(DeskCheck::Check(tool.runtimeDeskdata), "");
    // The stock's 24 cards go in threes, so the first roll and these seven empty it.
    for (int k = 0; k < 7; ++k) tool.Roll(false);
    ASSERT_TRUE(tool.runtimeDeskdata.Stock.empty());
    // Source and target both name location 11, which is how a recorded click on the stock is told
    // apart from a card move. The card in the record plays no part in the result.
    const MoveData draw(CardData(0, cardStatus::inFoundation, 11, 0), CardData(0, cardStatus::inFoundation, 11, 0));
    EXPECT_TRUE(tool.ReplayStep(draw, false)); // the recorded stock marker turns the waste over
    EXPECT_TRUE(tool.runtimeDeskdata.Waste.empty());
    ASSERT_EQ(tool.runtimeDeskdata.Stock.size(), 24u);
    // Turning the waste over has to restore the original drawing order, with indexes counted again
    // from 0.
    for (int j = 0; j < 24; ++j) EXPECT_EQ(tool.runtimeDeskdata.Stock[j], CardData(28 + j, cardStatus::inStock, 12, j));
    EXPECT_EQ(DeskCheck::Check(tool.runtimeDeskdata), "");
    tool.Roll(true);
    EXPECT_EQ(tool.runtimeDeskdata.Waste.back(), CardData(28, cardStatus::inWaste, 11, 0));
    // The draw takes the front card, so each remaining stock card moves up one index and 29 is now
    // at 0.
    EXPECT_EQ(tool.runtimeDeskdata.Stock.front(), CardData(29, cardStatus::inStock, 12, 0));
}

} // namespace
