/*
 * Plays single moves on a laid ordered deal with real taps and drags, then compares two views of
 * the table: the desk data and the card objects on screen. A move is written into the desk data as
 * soon as the input is handled, while parents, positions and alpha are checked only after
 * Settle(). That interval lets the second test start a new deal while a card is still flying.
 */
#include "TableHost.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Image.h"
#include "rules/GamePlayTool.h"

#include <numeric>

using namespace tabletest;

TEST_F(TableTest, TapSendsAnAceHomeAndTheStockDeals) {
    StartHost(1080, 1920);
    Lay(OrderedDeal());
    ASSERT_TRUE(host->Tap(CardPath(0)));
    EXPECT_EQ(gm->CurrentDeskData().Foundations[0]._list.size(), 1u);
    EXPECT_TRUE(gm->CurrentDeskData().Piles[0]._list.empty());
    Settle();
    EXPECT_EQ(CardObj(0)->GetGameObject()->Parent(), gm->FoundationsLayout[0]);
    EXPECT_FLOAT_EQ(CardObj(0)->CardCanvasGroup->GetAlpha(), 1.0f);
    const eng::Vector2 home = Pos(gm->FoundationsLayout[0]);
    EXPECT_NEAR(Pos(0).x, home.x, 0.5f);
    EXPECT_NEAR(Pos(0).y, home.y, 0.5f);

    ASSERT_TRUE(host->Tap("StockButton"));
    Settle();
    ASSERT_EQ(gm->CurrentDeskData().Waste.size(), 1u);
    EXPECT_EQ(gm->Waste.size(), 1u);
    EXPECT_EQ(gm->Waste.back()->GetGameObject()->Parent(), gm->WasteLayout);
    // Two entries because each move added one: the Ace going home and the stock deal. The desk the
    // session holds has to equal the table's own.
    EXPECT_EQ(Game().deskDatahistory.size(), 2u);
    EXPECT_EQ(Game().deskData, gm->CurrentDeskData());
}

TEST_F(TableTest, ANewDealEndsEveryFlightWithoutScoringIntoTheNewGame) {
    StartHost(1080, 1920);
    struct Start {
        const char* name;
        bool drag;
    };
    for (const Start s : {Start{"tap", false}, Start{"drop", true}, Start{"stock", false}}) {
        SCOPED_TRACE(s.name);
        Lay(OrderedDeal());
        if (std::string(s.name) == "stock") ASSERT_TRUE(host->Tap("StockButton"));
        else if (s.drag) DragCard(0, Pos(gm->FoundationsLayout[0]));
        else ASSERT_TRUE(host->Tap(CardPath(0))); // the Ace flies home
        ASSERT_FALSE(gm->CardMoving.empty() && gm->TempCard.empty()) << "something flies";
        // Read while the flight is still under way and before the new deal, so points added by a
        // late landing would make the comparison below fail.
        const int scoreAtDeal = Game().Score;
        gm->LoadNewLV("1/0/desk1_0000000_1");
        Settle();
        EXPECT_TRUE(gm->CardMoving.empty());
        EXPECT_TRUE(gm->TempCard.empty());
        EXPECT_EQ(Game().Score, scoreAtDeal) << "a flight cut short scores nothing afterwards";
        EXPECT_EQ(Game().deskData, gm->CurrentDeskData());
        for (Card* c : gm->cardsList) {
            EXPECT_FLOAT_EQ(c->CardCanvasGroup->GetAlpha(), 1.0f) << c->cardData.ID;
            EXPECT_FLOAT_EQ(c->CardImage->GetAlpha(), 1.0f) << c->cardData.ID;
            EXPECT_FALSE(c->isFliping) << c->cardData.ID;
        }
        // No copy is left on screen: every pooled copy is back in the pool.
        EXPECT_EQ(gm->AnimationHolder->ChildCount() + gm->DragHolder->ChildCount(), 1) << "only the ghost card";
    }
}
