// Where things stand on screen: spacings, compression, the two orientations, both hands, and
// the re-lay after the screen turns or the window changes size. Screenshots of each go to the
// working folder's "screenshots/".
#include "TableHost.h"

#include "assets/GameArt.h"
#include "rules/GamePlayTool.h"
#include "table/CardLayoutGroup.h"

#include <numeric>

using namespace tabletest;

namespace {

constexpr int Id(int rank, int suit) { return rank * 4 + suit; }

// A deal in progress: some waste, two cards home, a long pile.
DeskData GameInProgress() {
    DeskSpec spec;
    spec.piles[0] = {{Id(12, 1), true}, {Id(11, 2), true}, {Id(10, 0), true}};
    spec.piles[1] = {{Id(3, 3), false}, {Id(9, 3), true}};
    spec.piles[2] = {{Id(4, 0), false}, {Id(5, 1), false}, {Id(8, 1), true}};
    spec.piles[3] = {{Id(6, 0), false}, {Id(7, 2), false}, {Id(2, 0), false}, {Id(7, 0), true}, {Id(6, 2), true}};
    spec.piles[4] = {{Id(2, 1), false}, {Id(3, 1), false}, {Id(4, 1), false}, {Id(6, 1), false}, {Id(12, 2), true}};
    spec.piles[5] = {{Id(5, 3), false}, {Id(1, 1), false}, {Id(8, 3), false}, {Id(10, 2), false},
                     {Id(11, 1), false}, {Id(4, 3), true}};
    spec.piles[6] = {{Id(9, 0), false}, {Id(9, 1), false}, {Id(10, 3), false}, {Id(3, 0), false},
                     {Id(7, 3), false}, {Id(7, 1), false}, {Id(5, 0), true}};
    spec.foundationTops = {1, -1, 1, -1};
    spec.waste = {Id(11, 3), Id(12, 3), Id(2, 3), Id(8, 0)};
    return MakeDesk(spec);
}

// Bottom of a card's rect on screen (y up).
float BottomOf(const eng::GameObject* go) { return go->Transform()->WorldRect().y; }

} // namespace

TEST_F(TableTest, FaceDownSpacingFollowsTheScreen) {
    struct Screen {
        int w, h;
        int unshown;
        const char* shot;
    };
    const Screen screens[] = {
        {1080, 1920, 31, "portrait_1080x1920"},
        {1536, 2048, 15, "tablet_portrait_1536x2048"},
        {2048, 1536, 15, "tablet_landscape_2048x1536"},
        {1920, 1080, 15, "landscape_1920x1080"},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.shot);
        StartHost(s.w, s.h);
        Lay(GameInProgress());
        Shot(s.shot);
        EXPECT_EQ(gm->UnshowPaddingtop, s.unshown);
        // Pile 6 has six face-down cards: each next one lies that much lower.
        const float step = (Pos(Id(9, 1)).y - Pos(Id(9, 0)).y) / Scale();
        EXPECT_NEAR(step, -float(s.unshown), 0.01f);
        // The seven piles stay in order, side by side, and everything is on screen.
        for (int k = 0; k + 1 < 7; ++k)
            EXPECT_LT(Pos(gm->PilesLayout[std::size_t(k)]).x, Pos(gm->PilesLayout[std::size_t(k + 1)]).x);
        for (Card* c : gm->cardsList) {
            const eng::Rect r = c->GetGameObject()->Transform()->WorldRect();
            EXPECT_GE(r.x, -0.5f);
            EXPECT_LE(r.Max().x, float(s.w) + 0.5f);
            EXPECT_GE(r.y, -0.5f);
            EXPECT_LE(r.Max().y, float(s.h) + 0.5f);
        }
        TearDown();
    }
}

TEST_F(TableTest, LandscapeFoundationsStandInOneColumnOnlyWhenTheyFit) {
    struct Case {
        int w, h;
        int columns;
    };
    for (const Case c : {Case{2048, 1536, 1}, Case{1920, 1080, 2}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        StartHost(c.w, c.h);
        EXPECT_EQ(gm->landscapeFoundationColumns, c.columns);
        EXPECT_EQ(gm->landscapeFoundationColumns == 1, gm->gameplaySize.y - 10.0f >= 918.0f);
        const eng::Vector2 f0 = Pos(gm->FoundationsLayout[0]), f1 = Pos(gm->FoundationsLayout[1]);
        if (c.columns == 1) EXPECT_NEAR(f0.x, f1.x, 0.5f);
        else EXPECT_NEAR(f0.y, f1.y, 0.5f);
        // Right hand: foundations left of the tableau, stock and waste right of it.
        EXPECT_LT(Pos(gm->FoundationsLayout[3]).x, Pos(gm->PilesLayout[0]).x);
        EXPECT_GT(Pos(gm->StockBtImage).x, Pos(gm->PilesLayout[6]).x);
        // Left hand: the side columns change sides; the piles stay where they are.
        const float pile0 = Pos(gm->PilesLayout[0]).x;
        gm->ChangeHandMode(true);
        host->Step(2);
        Lay(GameInProgress());
        Shot("left_hand_landscape_" + std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_GT(Pos(gm->FoundationsLayout[0]).x, Pos(gm->PilesLayout[6]).x);
        EXPECT_LT(Pos(gm->StockBtImage).x, Pos(gm->PilesLayout[0]).x);
        EXPECT_NEAR(Pos(gm->PilesLayout[0]).x, pile0, 0.5f);
        EXPECT_NEAR(gm->wastePos[0].x, Pos(gm->StockBtImage).x, 0.5f);
        TearDown();
    }
}

TEST_F(TableTest, LeftHandMirrorsTheTopRowButNotThePiles) {
    StartHost(1080, 1920);
    Lay(GameInProgress());
    const float pile0 = Pos(gm->PilesLayout[0]).x;
    States().playerStat.setting.LeftHand = true;
    gm->ChangeHandMode(true);
    host->Step(2);
    Shot("left_hand_portrait");
    const float stock = Pos(gm->StockBtImage).x;
    for (eng::GameObject* f : gm->FoundationsLayout) EXPECT_GT(Pos(f).x, stock);
    EXPECT_LT(Pos(gm->StockBtImage).x, Pos(gm->WasteLayout).x);
    EXPECT_NEAR(stock, pile0, 0.5f) << "the stock at the left edge, over pile 0";
    EXPECT_NEAR(Pos(gm->PilesLayout[0]).x, pile0, 0.5f);
    // The waste fan was measured again for its new place.
    EXPECT_NEAR(gm->wastePos[0].x, Pos(gm->WasteLayout).x, 0.5f);
    for (int k = 0; k + 1 < 7; ++k)
        EXPECT_LT(Pos(gm->PilesLayout[std::size_t(k)]).x, Pos(gm->PilesLayout[std::size_t(k + 1)]).x);

    States().playerStat.setting.LeftHand = false;
    gm->ChangeHandMode(false);
    host->Step(2);
    EXPECT_GT(Pos(gm->StockBtImage).x, Pos(gm->FoundationsLayout[3]).x);
}

TEST_F(TableTest, ALongPileIsCompressedButNeverBelowTheCornerIndex) {
    // A short portrait screen: 6 face-down and 13 face-up cards do not fit at the full spacing.
    StartHost(1080, 1700);
    DeskSpec spec;
    const int down[] = {Id(0, 0), Id(1, 0), Id(2, 0), Id(3, 0), Id(4, 0), Id(5, 0)};
    for (int id : down) spec.piles[0].push_back({id, false});
    for (int rank = 12; rank >= 0; --rank) spec.piles[0].push_back({Id(rank, rank % 2 == 0 ? 2 : 1), true});
    Lay(MakeDesk(spec));
    Shot("long_pile_compressed");
    const int spacing = gm->CurrentShowPaddingtop[0];
    EXPECT_LT(spacing, gm->BaseShowPaddingtop);
    EXPECT_GE(spacing, gm->UnshowPaddingtop);
    EXPECT_GE(spacing, CardLayoutGroup::kCornerIndexHeight);
    // The whole pile stays above the bottom bar's room.
    const eng::GameObject* last = CardObj(Id(0, 2))->GetGameObject();
    EXPECT_GT(BottomOf(last), 190.0f * Scale());
    // The face-up cards really stand that far apart.
    EXPECT_NEAR((Pos(Id(12, 2)).y - Pos(Id(11, 1)).y) / Scale(), float(spacing), 0.01f);
    // Other piles keep the full spacing.
    EXPECT_EQ(gm->CurrentShowPaddingtop[1], gm->BaseShowPaddingtop);
}

TEST_F(TableTest, TurningTheScreenReLaysTheTableTwoFramesLater) {
    StartHost(1080, 1920);
    DeskSpec spec;
    spec.waste = {Id(3, 0), Id(4, 1), Id(5, 2)};
    spec.piles[6] = {{Id(9, 0), false}, {Id(9, 1), true}};
    Lay(MakeDesk(spec));
    ASSERT_TRUE(gm->isPortraitLayout);
    ASSERT_EQ(gm->UnshowPaddingtop, 31);
    host->App().GetScreen().SetSize(1920, 1080);
    host->Step(1);
    EXPECT_TRUE(gm->isPortraitLayout) << "the canvases settle first";
    host->Step(2);
    EXPECT_FALSE(gm->isPortraitLayout);
    EXPECT_EQ(gm->UnshowPaddingtop, 15);
    // The fan now runs downwards and its slots were measured again.
    EXPECT_NEAR(gm->wastePos[0].x, gm->wastePos[2].x, 0.5f);
    EXPECT_GT(gm->wastePos[0].y, gm->wastePos[2].y);
    Settle();
    EXPECT_NEAR(Pos(Id(5, 2)).x, gm->wastePos[2].x, 0.5f);
    EXPECT_NEAR(Pos(Id(5, 2)).y, gm->wastePos[2].y, 0.5f);
    EXPECT_NEAR((Pos(Id(9, 1)).y - Pos(Id(9, 0)).y) / Scale(), -15.0f, 0.01f);
    Shot("turned_to_landscape");

    host->App().GetScreen().SetSize(1080, 1920);
    host->Step(3);
    EXPECT_TRUE(gm->isPortraitLayout);
    EXPECT_EQ(gm->UnshowPaddingtop, 31);
}

TEST_F(TableTest, PortraitPhoneOrderedDeal) {
    StartHost(1080, 1920);
    Lay(OrderedDeal());
    Shot("portrait_ordered_deal");
    // Pile k holds k + 1 cards, the last face up and the only one that can be touched.
    for (int k = 0; k < 7; ++k) {
        ASSERT_EQ(gm->PileList[std::size_t(k)].size(), std::size_t(k + 1));
        for (int j = 0; j <= k; ++j) EXPECT_EQ(gm->PileList[std::size_t(k)][std::size_t(j)]->IsTouchable(), j == k);
    }
}

TEST_F(TableTest, AnotherThemeRepaintsTheCardsAsTheyLie) {
    StartHost(1080, 1920);
    Lay(GameInProgress());
    ASSERT_TRUE(GameArt::Setup(1));
    gm->ApplyTheme(1);
    host->Step(2);
    Shot("theme_1_portrait");
    for (Card* c : gm->cardsList) {
        EXPECT_EQ(c->frontTexture, GameArt::CardSprite(1, c->cardData.ID));
        const bool faceUp = c->cardData.status != cardStatus::unshowedInPlie && c->cardData.status != cardStatus::inStock;
        EXPECT_EQ(c->IsShowingFront(), faceUp) << c->cardData.ID;
    }
    gm->HideAllCard();
    Lay(GameInProgress());
    for (Card* c : gm->cardsList) EXPECT_TRUE(c->GetGameObject()->ActiveSelf()) << "a laid desk shows its cards again";
}
