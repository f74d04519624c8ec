// The deal, single flips and the hint glide on the real table: cards, piles and the input blocker
// as the game builds them.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHost.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "presentation/AnimationManager.h"
#include "presentation/PresentationScene.h"
#include "progression/RemoteConfig.h"
#include "rules/GamePlayTool.h"
#include "session/GameStates.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/TableScene.h"
#include "tests/presentation/PresentationTestSupport.h"
#include "ui/DialogScene.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TableFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Scene* scene = host.App().Scenes().CreateScene("DealTest");
        host.App().Scenes().SetActiveScene(scene);
        BuildPresentation(*scene);
        BuildTable(*scene);
        BuildDialogs(*scene);
        // The game state deals its own first game at start: let that settle before dealing ours.
        host.WaitUntil([] { return GameStates::Instance()->DoneInit; }, 900);
        host.WaitUntil([] { return !AnimationManager::Instance()->IsDealing(); }, 300);
        host.WaitUntilSettled();
        gm = GameManager::Instance();
        anim = AnimationManager::Instance();
        ASSERT_EQ(gm->cardsList.size(), 52u);
        std::vector<std::int32_t> deck(52);
        std::iota(deck.begin(), deck.end(), 0);
        desk = GamePlayTool::MakeDeskData(deck);
    }
    double Now() { return host.App().GetTime().TimeSinceStart(); }
    eng::Vector3 Pos(int id) { return gm->cardsList[std::size_t(id)]->GetTransform()->Position(); }
    static bool Near(eng::Vector3 a, eng::Vector3 b, float tolerance = 0.5f) {
        return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
    }

    TempDataFolder data;
    eng::TestHost host;
    GameManager* gm = nullptr;
    AnimationManager* anim = nullptr;
    DeskData desk;
};

TEST_F(TableFixture, DealFliesThePileCardsRowByRowAndBlocksInputUntilItSettles) {
    // The dealing order: one card to each pile per pass, each pass starting one pile further right.
    std::vector<int> order;
    for (std::size_t r = 0; r < 7; ++r)
        for (std::size_t p = r; p < 7; ++p) order.push_back(desk.Piles[p]._list[r].ID);
    ASSERT_EQ(order.size(), 28u);

    anim->NewDeal(desk);
    EXPECT_TRUE(UIManager::Instance()->IsInputBlocked()) << "blocked from the first frame";
    host.Step(2); // the desk is laid and every pile card is invisible at its place

    // Where everything ends: the pile cards' places, and the stock cards (which never move).
    std::vector<eng::Vector3> finalPlace(52);
    for (int id = 0; id < 52; ++id) finalPlace[std::size_t(id)] = Pos(id);
    std::vector<int> stockIds;
    for (const CardData& c : desk.Stock) stockIds.push_back(c.ID);
    const eng::Vector3 stockButton = gm->StockBtImage->Transform()->Position();

    std::vector<double> departure(52, -1.0);
    std::vector<bool> arrivedFaceUp(52, false);
    double unblocked = -1.0;
    for (int frame = 0; frame < 90; ++frame) {
        host.Step();
        for (int id : order) {
            Card* card = gm->cardsList[std::size_t(id)];
            if (departure[std::size_t(id)] < 0 && card->CardImage->IsEnabled()) {
                departure[std::size_t(id)] = Now();
                EXPECT_FALSE(Near(Pos(id), finalPlace[std::size_t(id)], 1.0f)) << "card " << id << " starts at the stock";
            }
            if (departure[std::size_t(id)] >= 0 && Now() - departure[std::size_t(id)] < AnimationManager::kDealFlight - kFrame) {
                EXPECT_FALSE(card->IsShowingFront()) << "card " << id << " flies face down";
            }
        }
        for (int id : stockIds) EXPECT_TRUE(Near(Pos(id), finalPlace[std::size_t(id)])) << "stock card " << id;
        if (unblocked < 0 && !UIManager::Instance()->IsInputBlocked()) unblocked = Now();
    }
    (void)stockButton;

    // Departure order and spacing.
    for (std::size_t k = 0; k < order.size(); ++k) {
        ASSERT_GE(departure[std::size_t(order[k])], 0.0) << "card " << order[k] << " never left";
        if (k > 0) {
            EXPECT_GE(departure[std::size_t(order[k])], departure[std::size_t(order[k - 1])]) << k;
        }
    }
    const double first = departure[std::size_t(order.front())];
    const double last = departure[std::size_t(order.back())];
    EXPECT_NEAR(last - first, 27 * AnimationManager::kDealGap, kFrame + 1e-4);
    // Input comes back 0.2 s after the last departure's pause.
    ASSERT_GE(unblocked, 0.0);
    EXPECT_NEAR(unblocked - first, 28 * AnimationManager::kDealGap + AnimationManager::kDealSettle, 2 * kFrame + 1e-4);

    // Everything stands at its place, under its pile, the tops face up and the rest face down.
    for (std::size_t p = 0; p < 7; ++p) {
        const auto& pile = desk.Piles[p]._list;
        for (std::size_t r = 0; r < pile.size(); ++r) {
            Card* card = gm->cardsList[std::size_t(pile[r].ID)];
            EXPECT_TRUE(Near(Pos(pile[r].ID), finalPlace[std::size_t(pile[r].ID)])) << "card " << pile[r].ID;
            EXPECT_EQ(card->GetGameObject()->Parent(), card->Parent) << "card " << pile[r].ID;
            EXPECT_EQ(card->IsShowingFront(), r + 1 == pile.size()) << "card " << pile[r].ID;
            EXPECT_NEAR(card->GetTransform()->LocalScale().x, 1.0f, 1e-4f);
        }
    }
}

TEST_F(TableFixture, ANewDealDuringADealTakesOver) {
    anim->NewDeal(desk);
    host.Step(12);
    std::vector<std::int32_t> deck(52);
    std::iota(deck.rbegin(), deck.rend(), 0);
    const DeskData other = GamePlayTool::MakeDeskData(deck);
    anim->NewDeal(other);
    // The first deal's end must not lift the blocker while the second one runs.
    for (int frame = 0; frame < 30; ++frame) {
        host.Step();
        ASSERT_TRUE(UIManager::Instance()->IsInputBlocked()) << "frame " << frame;
    }
    host.Step(40);
    EXPECT_FALSE(UIManager::Instance()->IsInputBlocked());
    for (std::size_t p = 0; p < 7; ++p) {
        const auto& pile = other.Piles[p]._list;
        Card* top = gm->cardsList[std::size_t(pile.back().ID)];
        EXPECT_TRUE(top->IsShowingFront()) << p;
        EXPECT_TRUE(top->CardImage->IsEnabled()) << p;
        EXPECT_EQ(top->GetGameObject()->Parent(), top->Parent) << p;
    }
}

TEST_F(TableFixture, FlipTakesTwoFlipDurationsAndThreeFramesAndSoundsOnce) {
    anim->NewDeal(desk);
    host.Step(60);
    // Turn the card under pile 6's top as if it had just been uncovered.
    Card* card = gm->cardsList[std::size_t(desk.Piles[6]._list[5].ID)];
    eng::GameObject* parentBefore = card->GetGameObject()->Parent();
    std::vector<std::string> played;
    eng::AudioDevice::SetPlayListener([&](const eng::AudioClip& clip, bool) { played.push_back(clip.Name()); });

    anim->FlipCard(card);
    EXPECT_TRUE(card->isFliping);
    EXPECT_FALSE(card->IsShowingFront());
    int frames = 0;
    float narrowest = 1.0f;
    while (card->isFliping && frames < 120) {
        host.Step();
        ++frames;
        narrowest = std::min(narrowest, std::abs(card->GetTransform()->LossyScale().x /
                                                 card->GetGameObject()->Parent()->Transform()->LossyScale().x));
    }
    eng::AudioDevice::SetPlayListener(nullptr);
    const float flip = host.App().Service<RemoteConfig>().CardFlipDuration;
    const int expected = int(std::ceil(2.0f * flip / kFrame)) + 3;
    EXPECT_NEAR(frames, expected, 1) << "flip of " << flip << " s";
    EXPECT_LT(narrowest, 0.1f) << "turned edge on half-way";
    EXPECT_TRUE(card->IsShowingFront());
    EXPECT_EQ(card->GetGameObject()->Parent(), parentBefore);
    EXPECT_NEAR(card->GetTransform()->LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(std::count(played.begin(), played.end(), "CardFlick_01"), 1);

    // Asked twice for the same turning card: one flip, one sound.
    Card* other = gm->cardsList[std::size_t(desk.Piles[5]._list[4].ID)];
    played.clear();
    eng::AudioDevice::SetPlayListener([&](const eng::AudioClip& clip, bool) { played.push_back(clip.Name()); });
    anim->FlipCard(other);
    host.Step(2);
    anim->FlipCard(other);
    host.Step(40);
    eng::AudioDevice::SetPlayListener(nullptr);
    EXPECT_FALSE(other->isFliping);
    EXPECT_EQ(std::count(played.begin(), played.end(), "CardFlick_01"), 1);
}

// Whatever cuts into a flip half-way, the card ends face up, flat, back on its pile and touchable.
TEST_F(TableFixture, AFlipInterruptedHalfWayStillEndsFaceUpOnItsPile) {
    anim->NewDeal(desk);
    host.Step(60);
    struct Interruption {
        const char* name;
        std::function<void(Card*)> cut;
    };
    const Interruption cuts[] = {
        {"a hint cancelled by a touch",
         [this](Card*) {
             anim->isHint = true;
             anim->turnOffHint();
         }},
        {"every tween killed", [](Card*) { eng::Tweens::KillAll(); }},
        {"every tween completed", [](Card*) { eng::Tweens::CompleteAll(); }},
    };
    int pile = 6;
    for (const Interruption& cut : cuts) {
        Card* card = gm->cardsList[std::size_t(desk.Piles[std::size_t(pile)]._list[std::size_t(pile - 1)].ID)];
        --pile;
        eng::GameObject* parentBefore = card->GetGameObject()->Parent();
        anim->FlipCard(card);
        host.Step(6);
        ASSERT_TRUE(card->isFliping) << cut.name;
        cut.cut(card);
        host.WaitUntil([card] { return !card->isFliping; }, 60);
        EXPECT_FALSE(card->isFliping) << cut.name;
        EXPECT_TRUE(card->IsShowingFront()) << cut.name;
        EXPECT_NEAR(card->GetTransform()->LocalScale().x, 1.0f, 1e-4f) << cut.name;
        EXPECT_EQ(card->GetGameObject()->Parent(), parentBefore) << cut.name;
    }
}

// New game pressed right after a move uncovered a card: the new desk decides the card's face.
TEST_F(TableFixture, ADealStartedDuringAFlipLeavesTheCardToTheNewDesk) {
    anim->NewDeal(desk);
    host.Step(60);
    std::vector<std::int32_t> deck(52);
    std::iota(deck.rbegin(), deck.rend(), 0);
    const DeskData other = GamePlayTool::MakeDeskData(deck);
    for (int framesIntoFlip : {0, 1, 6, 14}) {
        // A card face down in the next desk, turning now.
        const int id = other.Piles[6]._list[2].ID;
        Card* card = gm->cardsList[std::size_t(id)];
        anim->FlipCard(card);
        host.Step(framesIntoFlip);
        anim->NewDeal(other);
        host.Step(70);
        EXPECT_FALSE(card->isFliping) << framesIntoFlip;
        EXPECT_FALSE(card->IsShowingFront()) << framesIntoFlip << ": face down in the new desk";
        EXPECT_EQ(card->GetGameObject()->Parent(), card->Parent) << framesIntoFlip;
        EXPECT_NEAR(card->GetTransform()->LocalScale().x, 1.0f, 1e-4f) << framesIntoFlip;
        EXPECT_FALSE(UIManager::Instance()->IsInputBlocked()) << framesIntoFlip;
        // Back to the first desk for the next round.
        anim->NewDeal(desk);
        host.Step(70);
    }
}

// Pictures of a deal in flight and of a popup with a burst, written to "presentation-screens" in
// the test's working folder for looking at. The checks: the popup's gold and the burst's red show
// around the card and the foundation while they play, and are gone after.
TEST_F(TableFixture, ScreensOfADealAScorePopupAndABurst) {
    const std::filesystem::path dir = std::filesystem::current_path() / "presentation-screens";
    std::filesystem::create_directories(dir);
    anim->NewDeal(desk);
    host.Step(16);
    ASSERT_TRUE(host.SaveScreenshot(dir / "deal_in_flight.png"));
    host.Step(60);

    auto count = [&](eng::Vector3 centre, float half, auto&& match) {
        auto shot = host.Screenshot();
        int n = 0;
        const int h = shot->Height();
        for (int y = int(centre.y - half); y < int(centre.y + half); ++y)
            for (int x = int(centre.x - half); x < int(centre.x + half); ++x)
                if (match(shot->PixelAt(x, h - 1 - y))) ++n;
        return n;
    };
    auto gold = [](eng::Color c) { return c.r > 0.9f && c.g > 0.75f && c.g < 0.93f && c.b < 0.45f; };
    auto red = [](eng::Color c) { return c.r > 0.8f && c.g < 0.55f && c.b < 0.6f; };
    Card* card = gm->cardsList[std::size_t(desk.Piles[4]._list.back().ID)];
    const eng::Vector3 at = card->GetTransform()->Position();
    const eng::Vector3 foundation = gm->FoundationsLayout[1]->Transform()->Position();
    EXPECT_LT(count(at, 120, gold), 20);
    EXPECT_LT(count(foundation, 120, red), 20);

    anim->ShowScore(10, card);
    anim->ShowFoundationParticle(2, foundation);
    host.Step(8);
    ASSERT_TRUE(host.SaveScreenshot(dir / "score_popup_and_burst.png"));
    EXPECT_GT(count(at, 120, gold), 300) << "the popup's label";
    EXPECT_GT(count(foundation, 120, red), 100) << "the heart burst";
    host.Step(60);
    EXPECT_LT(count(at, 120, gold), 20) << "gone after its 0.8 s";
    EXPECT_LT(count(foundation, 120, red), 20) << "the burst has faded";
}

TEST_F(TableFixture, HintGlideEndsWhereTheCardWouldLand) {
    anim->NewDeal(desk);
    host.Step(60);
    eng::GameObject* copy = eng::GameObject::Create("HintCopy", gm->HintHolder);
    copy->Transform()->SetSizeDelta({140, 196});
    copy->Transform()->SetPosition(Pos(desk.Piles[0]._list[0].ID));

    // Onto pile 3: where a card hung from its top card stands.
    MoveData move(desk.Piles[0]._list[0], CardData(desk.Piles[0]._list[0].ID, cardStatus::topOfPile, 3, 4));
    anim->doneMove = false;
    anim->StartRoutine(anim->MoveCard(copy, move, 0.3f, {}));
    host.Step(1);
    const eng::Vector3 top = Pos(desk.Piles[3]._list.back().ID);
    EXPECT_FALSE(anim->doneMove);
    host.WaitUntil([&] { return anim->doneMove; }, 60);
    ASSERT_TRUE(anim->doneMove);
    const eng::Vector3 end = copy->Transform()->Position();
    EXPECT_NEAR(end.x, top.x, 0.5f);
    EXPECT_LT(end.y, top.y - 1.0f) << "below the top card, as the pile fans downwards";
    EXPECT_EQ(gm->GhostCard->Parent(), gm->DragHolder);

    // Onto a foundation: its base.
    anim->doneMove = false;
    anim->StartRoutine(anim->MoveCard(copy, MoveData(move.from, CardData(move.from.ID, cardStatus::inFoundation, 9, 0)), 0.2f, {}));
    host.WaitUntil([&] { return anim->doneMove; }, 60);
    EXPECT_TRUE(Near(copy->Transform()->Position(), gm->FoundationsLayout[2]->Transform()->Position()));

    // Nowhere to go (the waste): reported as arrived at once, so a waiting hint goes on.
    anim->doneMove = false;
    anim->StartRoutine(anim->MoveCard(copy, MoveData(move.from, CardData(move.from.ID, cardStatus::inWaste, 11, 0)), 0.2f, {}));
    EXPECT_TRUE(anim->doneMove);
}

} // namespace
