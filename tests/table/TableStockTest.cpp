// The waste fan and the stock button on the real table.
#include "TableHost.h"

using namespace tabletest;

namespace {

// Packs rank and suit into one card number: Id(9, 0) is 36 and Id(0, 3) is 3. Ranks 0 to 12 with
// suits 0 to 3 give 0 to 51 without a duplicate.
constexpr int Id(int rank, int suit) { return rank * 4 + suit; }

std::size_t CardsUnder(const eng::GameObject* holder) {
    std::size_t n = 0;
    // Adds 1 per direct child that is a real card; a child with no Card component, or with
    // isRealCard false, adds 0. Cards hanging from another card are not reached, so a fan chained
    // card to card counts at most once.
    for (const auto& c : holder->Children()) n += c->GetComponent<Card>() && c->GetComponent<Card>()->isRealCard;
    return n;
}

} // namespace

TEST_F(TableTest, ASavedWasteOfTenShowsSevenStackedAndAFanOfThree) {
    StartHost(1080, 1920);
    DeskSpec spec;
    for (int id = 0; id < 10; ++id) spec.waste.push_back(id);
    Lay(MakeDesk(spec));
    Shot("waste_fan_portrait");
    // Ten cards less the three in the fan: ids 0 to 6 lie directly under the stack's holder.
    EXPECT_EQ(CardsUnder(gm->WasteHolder), 7u);
    // The fan: the 8th card hangs from the waste base, the 9th from it, the 10th from the 9th.
    EXPECT_EQ(CardObj(7)->GetGameObject()->Parent(), gm->WasteLayout);
    EXPECT_EQ(CardObj(8)->GetGameObject()->Parent(), CardObj(7)->GetGameObject());
    EXPECT_EQ(CardObj(9)->GetGameObject()->Parent(), CardObj(8)->GetGameObject());
    for (int id = 0; id < 10; ++id) EXPECT_EQ(CardObj(id)->IsTouchable(), id == 9) << id;
    // The fan runs to the right in portrait, one slot per card.
    EXPECT_NEAR(Pos(8).x - Pos(7).x, 61.0f * Scale(), 0.5f);
    EXPECT_NEAR(Pos(9).y, Pos(7).y, 0.5f);
    EXPECT_NEAR(Pos(7).x, gm->wastePos[0].x, 0.5f);
    EXPECT_NEAR(Pos(9).x, gm->wastePos[2].x, 0.5f);
}

TEST_F(TableTest, DrawingOneShiftsTheFanOnlyWhenItIsFull) {
    StartHost(1080, 1920);
    States().playerStat.setting.Draw1 = true;
    // Two leaves a free slot, three fills the fan with no stack under it, five fills it over a
    // stack of two.
    for (const int already : {2, 3, 5}) {
        SCOPED_TRACE(already);
        DeskSpec spec;
        for (int id = 0; id < already; ++id) spec.waste.push_back(id);
        Lay(MakeDesk(spec));
        const std::size_t stacked = CardsUnder(gm->WasteHolder);
        const eng::Vector2 oldest = Pos(already >= 3 ? already - 3 : 0);
        ASSERT_TRUE(host->Tap("StockButton"));
        Settle();
        ASSERT_EQ(gm->CurrentDeskData().Waste.size(), std::size_t(already + 1));
        const int drawn = gm->CurrentDeskData().Waste.back().ID;
        EXPECT_TRUE(CardObj(drawn)->IsShowingFront());
        EXPECT_TRUE(CardObj(drawn)->IsTouchable());
        EXPECT_FALSE(CardObj(gm->CurrentDeskData().Waste[std::size_t(already - 1)].ID)->IsTouchable());
        if (already == 2) {
            EXPECT_EQ(CardsUnder(gm->WasteHolder), stacked) << "nothing slides under the stack";
            EXPECT_NEAR(Pos(0).x, oldest.x, 0.5f);
            EXPECT_NEAR(Pos(drawn).x, gm->wastePos[2].x, 0.5f);
        } else {
            // With five cards, ids 0 and 1 are stacked and id 2 joins them, so the count goes from
            // 2 to 3; with three, id 0 goes under and it goes from 0 to 1.
            EXPECT_EQ(CardsUnder(gm->WasteHolder), stacked + 1) << "the oldest visible card goes under";
            EXPECT_EQ(CardObj(already - 3)->GetGameObject()->Parent(), gm->WasteHolder);
        }
        for (Card* c : gm->cardsList) {
            EXPECT_TRUE(c->CardImage->IsEnabled());
            EXPECT_FLOAT_EQ(c->CardImage->GetAlpha(), 1.0f) << "no card stays hidden after the flight";
        }
        EXPECT_TRUE(gm->TempCard.empty());
    }
}

TEST_F(TableTest, DrawThreeAndRecycle) {
    StartHost(1080, 1920);
    States().playerStat.setting.Draw1 = false;
    {
        SCOPED_TRACE("three from a full stock");
        DeskSpec spec;
        spec.waste = {40, 41};
        Lay(MakeDesk(spec));
        ASSERT_TRUE(host->Tap("StockButton"));
        Settle();
        ASSERT_EQ(gm->CurrentDeskData().Waste.size(), 5u);
        for (std::size_t j = 0; j < 5; ++j) EXPECT_EQ(gm->Waste[j]->cardData.ID, gm->CurrentDeskData().Waste[j].ID);
        // Two cards plus three drawn make five, and the last three form the fan, so 40 and 41 are
        // pushed into the stack.
        EXPECT_EQ(CardsUnder(gm->WasteHolder), 2u);
        EXPECT_TRUE(gm->Waste.back()->IsTouchable());
        // Three cards drawn by one tap are one history entry and one step.
        EXPECT_EQ(Game().deskDatahistory.size(), 1u);
        EXPECT_EQ(Game().Step, 1);
    }
    {
        SCOPED_TRACE("recycle: the waste comes back in dealing order, costs no move");
        DeskSpec spec;
        // Card 51 in a pile and 0 to 50 in the waste use up the deck, which leaves the stock empty
        // so that the tap recycles.
        spec.piles[0] = {{51, true}};
        std::vector<int> waste;
        for (int id = 0; id < 51; ++id) waste.push_back(id);
        spec.waste = waste;
        Lay(MakeDesk(spec));
        Game().Score = 10;
        ASSERT_EQ(gm->stockImage, 1);
        ASSERT_TRUE(host->Tap("StockButton"));
        EXPECT_TRUE(gm->isRefillStock);
        Settle();
        ASSERT_EQ(gm->CurrentDeskData().Stock.size(), 51u);
        EXPECT_TRUE(gm->CurrentDeskData().Waste.empty());
        for (int id = 0; id < 51; ++id) {
            EXPECT_EQ(gm->CurrentDeskData().Stock[std::size_t(id)].ID, id);
            EXPECT_EQ(CardObj(id)->GetGameObject()->Parent(), gm->StocksHolder);
            EXPECT_FALSE(CardObj(id)->IsTouchable());
        }
        EXPECT_EQ(Game().Step, 0);
        // The recycle adds a history entry as a draw does, but leaves the step count at 0.
        EXPECT_EQ(Game().deskDatahistory.size(), 1u);
        EXPECT_EQ(gm->stockImage, 0);
        EXPECT_TRUE(gm->TempCard.empty());
    }
    {
        SCOPED_TRACE("three cards left and an empty stock: nothing to turn over");
        DeskSpec spec;
        std::vector<int> stock;
        // 49 cards over seven piles give seven each, with ids 45 to 51 ending up last, so the next
        // line turns those face up. Only 0, 1 and 2 are left for the waste, and the stock gets
        // nothing.
        for (int id = 3; id < 52; ++id) spec.piles[std::size_t(id % 7)].push_back({id, false});
        for (auto& pile : spec.piles) pile.back().second = true;
        spec.waste = {0, 1, 2};
        Lay(MakeDesk(spec));
        EXPECT_EQ(gm->stockImage, 2);
        ASSERT_TRUE(host->Tap("StockButton"));
        Settle();
        EXPECT_EQ(gm->CurrentDeskData().Waste.size(), 3u);
        EXPECT_TRUE(Game().deskDatahistory.empty());
    }
}

TEST_F(TableTest, WhenTheTopWasteCardLeavesTheFanRefillsFromTheStack) {
    StartHost(1080, 1920);
    for (const bool byDrag : {false, true}) {
        SCOPED_TRACE(byDrag ? "drop" : "tap");
        DeskSpec spec;
        // As numbers these are 36, 33, 28, 25 and 3: the first two start in the stack and the last
        // three form the fan. With 3 gone, 33 has to come out to slot 0 while 28 and 25 each move
        // one slot on.
        spec.waste = {Id(9, 0), Id(8, 1), Id(7, 0), Id(6, 1), Id(0, 3)}; // the Ace of diamonds on top
        Lay(MakeDesk(spec));
        if (byDrag) DragCard(Id(0, 3), Pos(host->Find("Foundation0")));
        else ASSERT_TRUE(host->Tap(CardPath(Id(0, 3))));
        EXPECT_FALSE(gm->TempCard.empty()) << "the fan slides";
        Settle();
        ASSERT_EQ(gm->CurrentDeskData().Waste.size(), 4u);
        // The fan is the last three again, in its slots; the first waits in the stack.
        EXPECT_EQ(CardObj(Id(9, 0))->GetGameObject()->Parent(), gm->WasteHolder);
        const int fan[] = {Id(8, 1), Id(7, 0), Id(6, 1)};
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(Pos(fan[k]).x, gm->wastePos[k].x, 0.5f);
            EXPECT_TRUE(CardObj(fan[k])->CardImage->IsEnabled());
        }
        EXPECT_TRUE(CardObj(Id(6, 1))->IsTouchable());
        EXPECT_FALSE(CardObj(Id(7, 0))->IsTouchable());
    }
}

TEST_F(TableTest, ACardDrawnFromTheStockCanBePlayedWhileItStillFlies) {
    StartHost(1080, 1920);
    States().playerStat.setting.Draw1 = true;
    DeskSpec spec;
    spec.stock = {Id(0, 3)};
    Lay(MakeDesk(spec));
    ASSERT_TRUE(host->Tap("StockButton"));
    // There is no Settle() before this point, so the second tap arrives in mid-flight; the assert
    // makes sure of that.
    ASSERT_FALSE(gm->TempCard.empty());
    ASSERT_TRUE(host->Tap(CardPath(Id(0, 3))));
    Settle();
    ASSERT_EQ(gm->CurrentDeskData().Foundations[0]._list.size(), 1u);
    EXPECT_EQ(gm->CurrentDeskData().Foundations[0]._list[0].ID, Id(0, 3));
    // The card has two separate alphas, on its image and on its canvas group, and an interrupted
    // flight must leave neither faded.
    EXPECT_FLOAT_EQ(CardObj(Id(0, 3))->CardImage->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(CardObj(Id(0, 3))->CardCanvasGroup->GetAlpha(), 1.0f);
}
