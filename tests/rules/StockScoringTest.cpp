// The stock button, the win check and scoring, as a player meets them.
#include "TestDesks.h"

#include "rules/DeskCheck.h"
#include "rules/GamePlayTool.h"

#include <gtest/gtest.h>

using namespace testdesk;

namespace {

// A desk with `stock` cards in the stock and `waste` in the waste (IDs from 20 up), one King
// on pile 0 so that the piles are not all empty.
DeskData StockDesk(int stock, int waste) {
    // The waste is numbered first, so StockDesk(2, 3) has 20, 21 and 22 in the waste and 23 and 24
    // in the stock. The King is ID 48, so up to 28 cards fit before an ID would repeat.
    std::vector<int> s, w;
    int id = 20;
    for (int k = 0; k < waste; ++k) w.push_back(id++);
    for (int k = 0; k < stock; ++k) s.push_back(id++);
    return Builder().Pile(0, Up({ID(13, 0)})).Waste(w).Stock(s).Build();
}

// The game's running totals. StockButtonClick changes them through references, so one object has
// to be kept across clicks for the recycle count to carry on.
struct Counters {
    int reroll = 0;
    int score = 0;
    int step = 0;
};

// A click by the player: the fourth argument, automatic play, is off, so the click is stored and
// counted where the rules allow.
StockClickResult Click(DeskData& d, bool draw1, bool vegas, Counters& c) {
    return GameRules::StockButtonClick(d, draw1, vegas, false, c.reroll, c.score, c.step);
}

// Image 0 means a click deals, 1 that it recycles the waste, and 2 that it does nothing. Cards in
// the stock come first: the row with 9 recycles in Vegas still gives 0.
TEST(StockImage, TableOfStates) {
    struct Case {
        int stock, waste;
        bool draw1, vegas;
        int reroll, image;
    };
    const Case cases[] = {
        {5, 0, true, false, 0, 0},  {5, 9, false, true, 9, 0},  // cards in the stock: deal
        {0, 2, true, false, 0, 1},  {0, 1, true, false, 0, 2},  // draw-one: 1 waste card gives the same
        {0, 4, false, false, 0, 1}, {0, 3, false, false, 0, 2}, // draw-three: 3 waste cards give the same
        {0, 9, true, true, 0, 2},                               // Vegas draw-one never recycles
        {0, 9, false, true, 1, 1},  {0, 9, false, true, 2, 2},  // Vegas draw-three twice
        {0, 9, false, false, 7, 1},                             // no limit outside Vegas
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameRules::UpdateStockImage(StockDesk(c.stock, c.waste), c.draw1, c.vegas, c.reroll), c.image)
            << c.stock << " " << c.waste << " " << c.draw1 << " " << c.vegas << " " << c.reroll;
    }
}

TEST(StockButtonClick, DrawThreeDealsUpToThreeAndTheLastCardsAlone) {
    for (auto [stock, dealt] : {std::pair{7, 3}, std::pair{2, 2}, std::pair{1, 1}}) {
        DeskData d = StockDesk(stock, 0);
        // Dealing takes cards off the stock, so their order is saved first to compare with the
        // waste.
        const std::vector<CardData> before = d.Stock;
        Counters c;
        StockClickResult r = Click(d, false, false, c);
        EXPECT_EQ(r.dealt, dealt);
        EXPECT_TRUE(r.stored);
        EXPECT_EQ(c.step, 1);
        ASSERT_EQ(d.Waste.size(), static_cast<std::size_t>(dealt));
        // The first stock card is dealt first; the last dealt is the playable top.
        for (int k = 0; k < dealt; ++k) EXPECT_EQ(d.Waste[k].ID, before[k].ID);
        // The desk holds just a few cards, so a full check cannot come back empty. The test looks
        // for index complaints alone, to show that the moved cards were renumbered.
        EXPECT_EQ(DeskCheck::Check(d).find("index"), std::string::npos);
        // From 7 cards, 4 remain and the next click deals. From 2 or 1 the stock is empty and the
        // waste has at most three cards, too few for a draw-three recycle, so the image is 2.
        EXPECT_EQ(r.image, stock == dealt ? 2 : 0);
    }
}

TEST(StockButtonClick, RecycleGivesTheStockBackInDealtOrderAndIsNotCountedAsAMove) {
    DeskData d = StockDesk(5, 0);
    Counters c;
    // Five single draws empty the stock, which makes the next click a recycle.
    for (int k = 0; k < 5; ++k) Click(d, true, false, c);
    EXPECT_EQ(c.step, 5);
    std::vector<int> dealtOrder;
    for (const auto& w : d.Waste) dealtOrder.push_back(w.ID);
    c.score = 100;
    StockClickResult r = Click(d, true, false, c);
    EXPECT_TRUE(r.recycled);
    EXPECT_TRUE(r.stored);
    EXPECT_EQ(c.step, 5);
    // A draw-one recycle costs 25, so 100 becomes 75, while the step count above stays at the five
    // draws.
    EXPECT_EQ(c.score, 75);
    EXPECT_EQ(r.image, 0);
    std::vector<int> back;
    for (const auto& s : d.Stock) back.push_back(s.ID);
    EXPECT_EQ(back, dealtOrder);
    for (std::size_t j = 0; j < d.Stock.size(); ++j) {
        // Order alone is not enough: each returned card must also have the stock's status,
        // location 12 and an index that matches its new position.
        EXPECT_EQ(d.Stock[j], CardData(back[j], cardStatus::inStock, 12, static_cast<int>(j)));
    }
}

TEST(StockButtonClick, DrawOneRecycleCostsTwentyFiveNeverBelowZero) {
    DeskData d = StockDesk(0, 4);
    Counters c;
    // 10 - 25 would be -15, and the score outside Vegas stops at 0.
    c.score = 10;
    Click(d, true, false, c);
    EXPECT_EQ(c.score, 0);
}

TEST(StockButtonClick, DrawThreeEveryFourthRecycleCosts) {
    DeskData d = StockDesk(0, 6);
    Counters c;
    c.score = 1000;
    std::vector<int> scores;
    // Each round recycles once and then deals the six cards out again in two clicks, so the next
    // round begins with an empty stock. The recycle count is kept in c between rounds.
    for (int recycle = 1; recycle <= 8; ++recycle) {
        ASSERT_TRUE(Click(d, false, false, c).recycled);
        scores.push_back(c.score);
        while (!d.Stock.empty()) Click(d, false, false, c);
    }
    // The first three recycles are free and the fourth costs 25. The next three are free again,
    // and the eighth brings 975 down to 950.
    EXPECT_EQ(scores, (std::vector<int>{1000, 1000, 1000, 975, 975, 975, 975, 950}));
}

TEST(StockButtonClick, VegasDrawThreeRecyclesTwiceThenIgnoresTheButton) {
    DeskData d = StockDesk(0, 6);
    Counters c;
    for (int recycle = 0; recycle < 2; ++recycle) {
        StockClickResult r = Click(d, false, true, c);
        EXPECT_TRUE(r.recycled);
        EXPECT_EQ(c.score, 0); // free in Vegas
        while (!d.Stock.empty()) r = Click(d, false, true, c);
        // After the second recycle is dealt out the limit is reached, so the last deal already
        // shows image 2. After the first it would still offer a recycle.
        if (recycle == 1) {
            EXPECT_EQ(r.image, 2);
        }
    }
    const DeskData before = d;
    const int step = c.step;
    // A third recycle is refused as a whole: the desk and the step count stay as they were, and
    // nothing is stored.
    StockClickResult r = Click(d, false, true, c);
    EXPECT_TRUE(r.ignored);
    EXPECT_FALSE(r.stored);
    EXPECT_EQ(c.step, step);
    EXPECT_EQ(d, before);
}

TEST(StockButtonClick, ClicksOnImageTwoAreIgnored) {
    // The rows are waste size, draw-one and Vegas: three cards in draw-three, one card in
    // draw-one, no cards at all, and Vegas draw-one, where even nine cards cannot be recycled.
    for (auto [waste, draw1, vegas] : {std::tuple{3, false, false}, std::tuple{1, true, false},
                                       std::tuple{0, true, false}, std::tuple{9, true, true}}) {
        DeskData d = StockDesk(0, waste);
        const DeskData before = d;
        Counters c;
        StockClickResult r = Click(d, draw1, vegas, c);
        EXPECT_TRUE(r.ignored);
        EXPECT_EQ(r.image, 2);
        EXPECT_EQ(d, before);
        EXPECT_EQ(c.step, 0);
    }
    // With 4 cards draw-three recycles.
    DeskData d = StockDesk(0, 4);
    Counters c;
    EXPECT_TRUE(Click(d, false, false, c).recycled);
}

TEST(StockButtonClick, AutoPlayStoresNoRecordAndCountsNoStep) {
    DeskData d = StockDesk(0, 4);
    Counters c;
    // Automatic play still recycles the desk like a normal click, but leaves no record and no
    // step.
    StockClickResult r = GameRules::StockButtonClick(d, true, false, true, c.reroll, c.score, c.step);
    EXPECT_TRUE(r.recycled);
    EXPECT_FALSE(r.stored);
    EXPECT_EQ(c.step, 0);
}

// Places 0-6 are piles, 7-10 foundations and 11 the waste. In the last row the card stays on pile
// 2, so its 5 points come from the open flag alone; a plain move between piles scores 0.
TEST(Score, TableOfMoves) {
    struct Case {
        int from, to;
        bool open, vegas;
        int points;
    };
    const Case cases[] = {
        {3, 8, false, false, 10},  {11, 7, false, false, 10}, {11, 2, false, false, 5},
        {9, 2, false, false, -15}, {1, 4, false, false, 0},   {8, 9, false, false, 0},
        {3, 8, false, true, 5},    {11, 7, false, true, 5},   {11, 2, false, true, 0},
        {9, 2, false, true, -5},   {1, 4, false, true, 0},    {2, 2, true, false, 5},
    };
    for (const auto& c : cases) {
        // Starts at 50 so that the loss of 15 stays clear of the floor at 0. The returned points
        // then equal the change in the score.
        int score = 50;
        EXPECT_EQ(GameRules::Score(c.from, c.to, c.open, c.vegas, score), c.points) << c.from << "->" << c.to;
        EXPECT_EQ(score, 50 + c.points);
    }
}

TEST(Score, AFourThroughWastePileAndFoundation) {
    int score = 0;
    // Waste to pile gives 5 and pile to foundation 10, making 15. Taking the card back costs 15,
    // so a trip up and down again gains nothing.
    GameRules::Score(11, 3, false, false, score);
    GameRules::Score(3, 8, false, false, score);
    EXPECT_EQ(score, 15);
    GameRules::Score(8, 3, false, false, score);
    EXPECT_EQ(score, 0);
}

TEST(Score, FloorOutsideVegasOnlyAndNoOverflow) {
    EXPECT_EQ(GameRules::ChangeScore(10, -25, false), 0);
    EXPECT_EQ(GameRules::ChangeScore(10, -25, true), -15);
    // The floor holds even when nothing is added: a score that is already negative is raised to 0.
    EXPECT_EQ(GameRules::ChangeScore(-7, 0, false), 0);
    // The sum stops at the largest 32-bit value instead of wrapping to a negative score.
    EXPECT_EQ(GameRules::ChangeScore(2147483647, 10, false), 2147483647);
    int score = 0;
    // Sends 52 cards from the piles in turn to the foundations in turn, at 5 points each in Vegas:
    // 52 * 5 = 260.
    for (int k = 0; k < 52; ++k) GameRules::Score(k % 7, 7 + k % 4, false, true, score);
    EXPECT_EQ(score, 260);
}

TEST(WinCheck, LastFoundationCardEndsTheGameOnlyFromAPileOrTheWaste) {
    // All four foundations are full from the start, so the answers below differ just by the move's
    // two places and the flag for a game already done.
    DeskData full = Builder().Foundation(0, 13, 0).Foundation(1, 13, 1).Foundation(2, 13, 2).Foundation(3, 13, 3).Build();
    EXPECT_TRUE(GameRules::WinCheck(full, 3, 8, false, true, false, 0).done);
    EXPECT_TRUE(GameRules::WinCheck(full, 11, 10, false, true, false, 0).done);
    EXPECT_FALSE(GameRules::WinCheck(full, 8, 9, false, true, false, 0).done);
    EXPECT_FALSE(GameRules::WinCheck(full, 3, 8, true, true, false, 0).done); // already done
    EXPECT_FALSE(GameRules::WinCheck(full, 13, 13, false, true, false, 0).done);
}

TEST(WinCheck, SureWinOfferedAfterPileAndWasteMovesOnly) {
    // The pile is all face up and one card is left in the stock, which counts as a sure win in
    // draw-one outside Vegas. The checks below change just the move, so a false answer comes from
    // its places and not from the desk.
    DeskData d = Builder().Pile(0, Up({ID(13, 0), ID(12, 2)})).Stock({ID(1, 0)}).Build();
    EXPECT_TRUE(GameRules::WinCheck(d, 0, 1, false, true, false, 0).sureWin);
    EXPECT_TRUE(GameRules::WinCheck(d, 11, 8, false, true, false, 0).sureWin);
    EXPECT_FALSE(GameRules::WinCheck(d, 8, 1, false, true, false, 0).sureWin);
    EXPECT_FALSE(GameRules::WinCheck(d, 12, 11, false, true, false, 0).sureWin);
    EXPECT_FALSE(GameRules::WinCheck(d, 0, 11, false, true, false, 0).sureWin);
    // 13 is no place on the desk, but the stock image is still worked out: a card is left in the
    // stock, so it is 0.
    EXPECT_EQ(GameRules::WinCheck(d, 13, 13, false, true, false, 0).image, 0);
}

TEST(IsSureWin, TableOfDesks) {
    std::vector<int> twenty;
    // IDs 20 to 39 stay below the King's 48, so no card appears twice.
    for (int k = 0; k < 20; ++k) twenty.push_back(20 + k);
    DeskData allUp20 = Builder().Pile(0, Up({ID(13, 0)})).Stock(twenty).Build();
    DeskData allUp1 = Builder().Pile(0, Up({ID(13, 0)})).Waste({ID(1, 0)}).Build();
    DeskData allUp2 = Builder().Pile(0, Up({ID(13, 0)})).Waste({ID(1, 0)}).Stock({ID(1, 1)}).Build();
    DeskData faceDown = Builder().Pile(3, {{ID(5, 0), false}, {ID(13, 0), true}}).Build();
    EXPECT_TRUE(GamePlayTool::IsSureWin(allUp20, true, false));
    EXPECT_FALSE(GamePlayTool::IsSureWin(allUp20, false, false));
    EXPECT_FALSE(GamePlayTool::IsSureWin(allUp20, true, true));
    EXPECT_TRUE(GamePlayTool::IsSureWin(allUp1, false, true));
    // With no recycle in Vegas draw-one, two cards outside the piles are too many, while the
    // single waste card above is accepted even in Vegas draw-three.
    EXPECT_FALSE(GamePlayTool::IsSureWin(allUp2, true, true)); // Vegas draw-one with 2 left
    for (bool d1 : {true, false})
        for (bool v : {true, false}) EXPECT_FALSE(GamePlayTool::IsSureWin(faceDown, d1, v));
}

TEST(CheckisDone, NeedsFourFullFoundations) {
    DeskData d = Builder().Foundation(0, 13, 0).Foundation(1, 13, 1).Foundation(2, 13, 2).Foundation(3, 13, 3).Build();
    EXPECT_TRUE(GamePlayTool::CheckisDone(d));
    // Three full foundations with the fourth missing must not count as done, so the check has to
    // look at how many there are before it looks into them.
    d.Foundations.pop_back();
    EXPECT_FALSE(GamePlayTool::CheckisDone(d));
    // The last suit stops at the Queen, so 51 cards are home and one is missing.
    DeskData partial = Builder().Foundation(0, 13, 0).Foundation(1, 13, 1).Foundation(2, 13, 2).Foundation(3, 12, 3).Build();
    EXPECT_FALSE(GamePlayTool::CheckisDone(partial));
}

} // namespace
