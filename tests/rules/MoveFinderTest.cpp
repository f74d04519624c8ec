// The move finder as a player meets it: hints, taps and the automatic players.
#include "TestDesks.h"

#include "rules/DeskCheck.h"
#include "rules/GamePlayTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

using namespace testdesk;

namespace {

TEST(FindMove, AceGetsOnlyTheFirstEmptyFoundation) {
    // Red Ace on pile 0; a black Two on pile 1 (a legal tableau target); foundations 0 and 2 empty.
    DeskData d = Builder()
                     .Pile(0, Up({ID(1, 2)}))
                     .Pile(1, Up({ID(2, 0)}))
                     .Foundation(1, 1, 1)
                     .Foundation(3, 1, 3)
                     .Build();
    auto moves = GamePlayTool::findMove(d.Piles[0]._list[0], d);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].to, CardData(ID(1, 2), cardStatus::topOfPile, 7, 0));
    EXPECT_EQ(moves[0].from, d.Piles[0]._list[0]);
    // A tap also prefers the foundation.
    EXPECT_EQ(GamePlayTool::findMoveClick(d.Piles[0]._list[0], d).to.LocationCode, 7);
}

TEST(FindMove, KingAtTheBottomOfAPileDoesNotMoveToAnEmptyPileButATapDoes) {
    DeskData d = Builder()
                     .Pile(0, Up({ID(5, 0)}))
                     .Pile(1, Up({ID(5, 1)}))
                     .Pile(2, Up({ID(5, 2)}))
                     .Pile(3, Up({ID(13, 0)}))
                     .Pile(4, Up({ID(6, 0)}))
                     .Pile(6, Up({ID(6, 1)}))
                     .Build();
    const CardData king = d.Piles[3]._list[0];
    EXPECT_TRUE(GamePlayTool::findMove(king, d).empty());
    for (const auto& m : GamePlayTool::findAllMove(d, true)) EXPECT_NE(m.from.ID, king.ID);
    MoveData tap = GamePlayTool::findMoveClick(king, d);
    EXPECT_EQ(tap.to, CardData(king.ID, cardStatus::topOfPile, 5, 0));
}

TEST(FindMove, WasteKingListsEveryEmptyPileInOrder) {
    DeskData d = Builder()
                     .Pile(0, Up({ID(3, 0)}))
                     .Pile(1, Up({ID(3, 1)}))
                     .Pile(3, Up({ID(3, 2)}))
                     .Pile(5, Up({ID(5, 0)}))
                     .Pile(6, Up({ID(5, 1)}))
                     .Waste({ID(2, 0), ID(13, 3)})
                     .Build();
    auto moves = GamePlayTool::findMove(d.Waste.back(), d);
    EXPECT_EQ(Targets(moves), (std::vector<int>{2, 4}));
    EXPECT_EQ(moves[0].to.index, 0);
    EXPECT_EQ(GamePlayTool::findAllMove(d, false), moves);
}

TEST(FindMove, TwinFilterListsTheShiftOnlyWhenTheTwinLeftBehindCanMove) {
    // Pile 1: black 8 (suit 0) with a red 7 on it. Pile 4: another black 8 (suit 1) on top.
    auto build = [](int foundationTop) {
        return Builder()
            .Pile(1, {{ID(10, 2), false}, {ID(8, 0), true}, {ID(7, 2), true}})
            .Pile(4, Up({ID(8, 1)}))
            .Foundation(0, foundationTop, 0)
            .Build();
    };
    // The 8 of pile 1 could go to foundation 0 (7 of suit 0 on it): the shift is listed.
    DeskData helps = build(7);
    auto moves = GamePlayTool::findMove(helps.Piles[1]._list[2], helps);
    EXPECT_EQ(Targets(moves), (std::vector<int>{4}));
    EXPECT_EQ(moves[0].to.index, 1);
    // Without that foundation the 8 left behind has nowhere to go: nothing is listed.
    DeskData useless = build(3);
    EXPECT_TRUE(GamePlayTool::findMove(useless.Piles[1]._list[2], useless).empty());
    // A tap ignores the filter.
    EXPECT_EQ(GamePlayTool::findMoveClick(useless.Piles[1]._list[2], useless).to.LocationCode, 4);
}

TEST(FindAllMove, OrderIsPilesDeepestFirstThenWasteThenFoundations) {
    // Pile 0: black 9, red 8 (a run). Pile 2: red 10 on top, pile 3: black 9 of the other suit.
    DeskData d = Builder()
                     .Pile(0, {{ID(2, 3), false}, {ID(9, 0), true}, {ID(8, 2), true}})
                     .Pile(2, Up({ID(10, 2)}))
                     .Pile(3, Up({ID(9, 1)}))
                     .Pile(5, Up({ID(4, 2)}))
                     .Foundation(0, 2, 0)
                     .Waste({ID(3, 0)})
                     .Build();
    auto moves = GamePlayTool::findAllMove(d, false);
    std::vector<std::pair<int, int>> got;
    for (const auto& m : moves) got.emplace_back(m.from.ID, m.to.LocationCode);
    const std::vector<std::pair<int, int>> want = {
        {ID(9, 0), 2},  // the longer run from pile 0 first
        {ID(8, 2), 3},  // then the shorter
        {ID(9, 1), 2},  // pile 3's 9
        {ID(3, 0), 7},  // the waste card: foundation first
        {ID(3, 0), 5},  // then the tableau
    };
    EXPECT_EQ(got, want);
    for (const auto& m : moves) EXPECT_FALSE(Location::IsFoundation(m.from.LocationCode));
}

TEST(FindMoveFromFoudation, ComesDownOnlyToMakeRoomForAStuckPileHead) {
    // Black 6 (suit 0) on foundation 0; red 5 heading pile 2 with no other move; red 7 on pile 6.
    auto build = [](bool otherBlackSix) {
        Builder b;
        b.Pile(2, {{ID(12, 1), false}, {ID(5, 2), true}})
            .Pile(6, Up({ID(7, 3)}))
            .Foundation(0, 6, 0);
        if (otherBlackSix) b.Pile(4, Up({ID(6, 1)}));
        return b.Build();
    };
    DeskData d = build(false);
    const CardData six = d.Foundations[0]._list.back();
    auto moves = GamePlayTool::findMoveFromFoudation(six, d);
    EXPECT_EQ(Targets(moves), (std::vector<int>{6}));
    EXPECT_EQ(moves[0].to.index, 1);
    // findAllMove offers it only when asked to.
    auto all = GamePlayTool::findAllMove(d, true);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().from, six);
    for (const auto& m : GamePlayTool::findAllMove(d, false)) EXPECT_NE(m.from.ID, six.ID);

    DeskData other = build(true);
    EXPECT_TRUE(GamePlayTool::findMoveFromFoudation(other.Foundations[0]._list.back(), other).empty());
}

TEST(FindMoveClick, NoMoveGivesLocationMinusOne) {
    DeskData d = Builder().Pile(0, Up({ID(5, 0)})).Pile(1, Up({ID(9, 1)})).Build();
    MoveData m = GamePlayTool::findMoveClick(d.Piles[0]._list[0], d);
    EXPECT_EQ(m.to, CardData(ID(5, 0), cardStatus::topOfPile, -1, 0));
}

TEST(FindMoveClick, FoundationBeforePileAndLowestFirst) {
    DeskData d = Builder()
                     .Pile(0, Up({ID(4, 2)}))
                     .Pile(1, Up({ID(4, 3)}))
                     .Pile(2, Up({ID(3, 0)}))
                     .Foundation(2, 2, 0)
                     .Build();
    EXPECT_EQ(GamePlayTool::findMoveClick(d.Piles[2]._list[0], d).to.LocationCode, 9);
    d.Foundations[2]._list.pop_back();
    EXPECT_EQ(GamePlayTool::findMoveClick(d.Piles[2]._list[0], d).to.LocationCode, 0);
}

TEST(FindMove, MalformedDesksAndRecordsDoNotCrash) {
    DeskData empty; // no piles, no foundations
    CardData c(ID(13, 0), cardStatus::topOfPile, 3, 40);
    EXPECT_TRUE(GamePlayTool::findMove(c, empty).empty());
    EXPECT_TRUE(GamePlayTool::findAllMove(empty, true).empty());
    EXPECT_EQ(GamePlayTool::findMoveClick(c, empty).to.LocationCode, -1);
    // A record whose index lies past its pile's end.
    DeskData d = Builder().Pile(3, Up({ID(13, 1)})).Pile(4, Up({ID(9, 0)})).Build();
    CardData stray(ID(8, 2), cardStatus::showedInPlieButNotTop, 3, 17);
    EXPECT_EQ(Targets(GamePlayTool::findMove(stray, d)), (std::vector<int>{4}));
}

// On desks met in random play the allocation-free forms agree with the listing ones.
TEST(FindAllMove, OutputOverloadAndHasMoveAgreeOnRandomPlay) {
    std::mt19937 rng(1234);
    std::vector<MoveData> out;
    for (int game = 0; game < 30; ++game) {
        std::vector<std::int32_t> code(52);
        std::iota(code.begin(), code.end(), 0);
        std::shuffle(code.begin(), code.end(), rng);
        DeskData d = GamePlayTool::MakeDeskData(code);
        int reroll = 0, score = 0, step = 0;
        for (int s = 0; s < 150; ++s) {
            const bool down = s % 2 == 0;
            GamePlayTool::findAllMove(d, down, out);
            ASSERT_EQ(out, GamePlayTool::findAllMove(d, down));
            for (const auto& pile : d.Piles) {
                for (const auto& c : pile._list) {
                    ASSERT_EQ(GamePlayTool::hasMove(c, d), !GamePlayTool::findMove(c, d).empty());
                }
            }
            if (out.empty() || rng() % 4 == 0) {
                GameRules::StockButtonClick(d, true, false, false, reroll, score, step);
            } else {
                const MoveData& m = out[rng() % out.size()];
                ASSERT_TRUE(GameRules::MoveDeskData(d, m.from, m.to, false).applied);
            }
            ASSERT_EQ(DeskCheck::Check(d), "");
        }
    }
}

} // namespace

// The drop's rule beside the tap's: a table of drops on one desk.
TEST(CanPlace, DropsOnOneDesk) {
    // Suits 0 and 1 black, 2 and 3 red (see TestDesks.h).
    const DeskData d = Builder()
                           .Pile(0, {{ID(10, 0), false}, {ID(7, 2), true}}) // a face-down 10 under a red 7
                           .Pile(1, Up({ID(8, 1), ID(7, 3)}))               // a black 8 carrying a red 7
                           .Pile(2, Up({ID(8, 0)}))                         // black 8
                           .Pile(3, Up({ID(8, 2)}))                         // red 8
                           .Pile(4, Up({ID(9, 3)}))                         // red 9
                           .Pile(6, Up({ID(7, 0)}))                         // black 7
                           .Foundation(0, 6, 2)                             // red suit 2 up to the 6
                           .Foundation(2, 1, 1)                             // the black Ace of suit 1
                           .Waste({ID(13, 3), ID(1, 0)})                    // a King under an Ace
                           .Build();
    const CardData redSeven = d.Piles[0]._list[1], runBase = d.Piles[1]._list[0], faceDown = d.Piles[0]._list[0];
    const CardData ace = d.Waste[1], king = d.Waste[0], foundationSix = d.Foundations[0]._list.back();
    const CardData lowAce = d.Foundations[2]._list[0];
    CardData stale = redSeven;
    stale.index = 0;
    struct Case {
        const char* what;
        CardData from;
        int to;
        bool ok;
    } cases[] = {
        {"red on black, one lower", redSeven, 2, true},
        {"red on red", redSeven, 3, false},
        {"back on its own pile", redSeven, 0, false},
        {"a run by its base", runBase, 4, true},
        {"a run to a foundation", runBase, 7, false},
        {"next of its suit home", redSeven, 7, true},
        {"another suit's foundation", redSeven, 10, false},
        {"an Ace to an empty foundation", ace, 8, true},
        {"anything else to an empty foundation", redSeven, 8, false},
        {"a card under the waste top", king, 5, false},
        {"a foundation top down to a pile", foundationSix, 6, true},
        {"an Ace between foundations", lowAce, 8, false},
        {"a face-down card", faceDown, 5, false},
        {"a record the desk does not hold", stale, 2, false},
        {"the waste or stock as a target", redSeven, Location::Waste, false},
    };
    for (const Case& c : cases) EXPECT_EQ(GamePlayTool::CanPlace(d, c.from, c.to), c.ok) << c.what;
    // An empty pile takes a King only.
    const DeskData kingUp = Builder().Pile(0, Up({ID(13, 1)})).Pile(1, Up({ID(12, 1)})).Build();
    EXPECT_TRUE(GamePlayTool::CanPlace(kingUp, kingUp.Piles[0]._list[0], 5));
    EXPECT_FALSE(GamePlayTool::CanPlace(kingUp, kingUp.Piles[1]._list[0], 5));
}

// Wherever a tap sends a card a drop may put it, and a card a tap cannot move no drop takes:
// checked for every face-up card along random games.
TEST(CanPlace, AgreesWithTheTapOverRandomGames) {
    std::mt19937 rng(2024);
    int checked = 0;
    for (int game = 0; game < 30; ++game) {
        std::vector<std::int32_t> code(52);
        std::iota(code.begin(), code.end(), 0);
        std::shuffle(code.begin(), code.end(), rng);
        DeskData d = GamePlayTool::MakeDeskData(code);
        int rerolls = 0, score = 0, step = 0;
        for (int turn = 0; turn < 80; ++turn) {
            std::vector<CardData> faceUp;
            for (const auto& pile : d.Piles)
                for (const auto& c : pile._list)
                    if (c.status != cardStatus::unshowedInPlie) faceUp.push_back(c);
            if (!d.Waste.empty()) faceUp.push_back(d.Waste.back());
            for (const auto& f : d.Foundations)
                if (!f._list.empty()) faceUp.push_back(f._list.back());
            for (const CardData& c : faceUp) {
                const MoveData tap = GamePlayTool::findMoveClick(c, d);
                if (tap.to.LocationCode >= 0) {
                    EXPECT_TRUE(GamePlayTool::CanPlace(d, c, tap.to.LocationCode)) << RulesJson::ToText(tap.from);
                } else {
                    for (int to = 0; to <= Location::LastFoundation; ++to)
                        EXPECT_FALSE(GamePlayTool::CanPlace(d, c, to)) << RulesJson::ToText(c) << " to " << to;
                }
                ++checked;
            }
            const auto moves = GamePlayTool::findAllMove(d, false);
            if (moves.empty() || rng() % 3 == 0) {
                GameRules::StockButtonClick(d, true, false, false, rerolls, score, step);
            } else {
                const MoveData& m = moves[rng() % moves.size()];
                GameRules::MoveDeskData(d, m.from, m.to, false);
            }
        }
    }
    EXPECT_GT(checked, 10000);
}
