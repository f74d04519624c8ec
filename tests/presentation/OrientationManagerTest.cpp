// The orientation choice, the automatic mode following the screen, and the fitting helper.
#include "presentation/OrientationManager.h"

#include "engine/core/Application.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/TestHost.h"
#include "session/GameStates.h"
#include "tests/presentation/PresentationTestSupport.h"
#include "ui/HEventSystem.h"
#include "util/GameObjectUtils.h"

#include <gtest/gtest.h>

namespace {

// The fixture runs GameStates and OrientationManager together in one live host. Tests change the
// choice, the screen size or the device reading, step frames, and then compare raised, which
// counts the announcements since the end of SetUp.
class OrientationTest : public ::testing::Test {
protected:
    void SetUp() override {
        states = eng::GameObject::Create("GameStates")->AddComponent<GameStates>();
        orientation = eng::GameObject::Create("OrientationManager")->AddComponent<OrientationManager>();
        HEventSystem::Instance()->OnOrientationHaveChanged.Subscribe([this] { ++raised; });
        // The game state reads the (new) profile and applies its choice once at start.
        ASSERT_TRUE(host.WaitUntil([this] { return states->DoneInit; }, 900));
        // One more frame runs before the counter is cleared, so announcements from the start-up
        // choice do not count in a test.
        host.Step();
        raised = 0;
    }
    // The pick is stored before the event is raised because the event carries no value. Handling
    // happens inside Raise: the fixed choice test checks the lock straight afterwards without
    // stepping a frame.
    void Choose(int pick) {
        states->playerStat.setting.OrientationPick = pick;
        HEventSystem::Instance()->OnOrientationChanges.Raise();
    }
    eng::Screen& Screen() { return host.App().GetScreen(); }

    // Declared before host, so the temporary data folder is set before the host is built and
    // removed only after the host is gone.
    TempDataFolder data;
    eng::TestHost host{eng::TestHost::Options{1080, 1920, true}};
    GameStates* states = nullptr;
    OrientationManager* orientation = nullptr;
    int raised = 0;
};

struct FixedCase {
    int pick;
    eng::OrientationLock lock;
    bool portrait;
    bool screenTall;
};

class FixedChoiceTest : public OrientationTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedChoiceTest, LocksTheScreenAndAnnouncesOnce) {
    const FixedCase& c = GetParam();
    // Starting from the opposite flag proves that applying the choice wrote IsPortrait, not that
    // it happened to be right already.
    orientation->IsPortrait = !c.portrait;
    Choose(c.pick);
    EXPECT_EQ(Screen().GetOrientationLock(), c.lock);
    EXPECT_EQ(orientation->IsPortrait, c.portrait);
    EXPECT_EQ(Screen().Height() >= Screen().Width(), c.screenTall);
    // The expected reading is 1 for a tall screen and 3 for a wide one.
    EXPECT_EQ(orientation->currentDeviceOrientation, c.screenTall ? 1 : 3);
    EXPECT_EQ(raised, 1);
    host.Step(5);
    EXPECT_EQ(raised, 1) << "a fixed choice is announced only when it is applied";
}

INSTANTIATE_TEST_SUITE_P(Orientation, FixedChoiceTest,
                         ::testing::Values(FixedCase{3, eng::OrientationLock::Landscape, false, false},
                                           FixedCase{1, eng::OrientationLock::Portrait, true, true}));

TEST_F(OrientationTest, AutomaticWaitsAFrameThenFollowsTheWindowShape) {
    Choose(3);
    ASSERT_FALSE(orientation->IsPortrait);
    raised = 0;
    Choose(5);
    EXPECT_EQ(raised, 0) << "automatic mode takes its first reading on the next frame";
    EXPECT_EQ(Screen().GetOrientationLock(), eng::OrientationLock::Auto);
    host.Step();
    // The first reading is announced even though the layout was landscape before and stays so.
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(orientation->IsPortrait) << "the window is still wide";
    host.Step(5);
    EXPECT_EQ(raised, 1);

    // The window turned tall, then wide again: one announcement each.
    Screen().SetSize(1080, 1920);
    host.Step(3);
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(orientation->IsPortrait);
    Screen().SetSize(1920, 1080);
    host.Step(3);
    EXPECT_EQ(raised, 3);
    EXPECT_FALSE(orientation->IsPortrait);
    // A resize that keeps the shape is no turn.
    Screen().SetSize(2400, 1080);
    // 2400x1080 is still wider than tall, so the count stays at 3.
    host.Step(3);
    EXPECT_EQ(raised, 3);
}

TEST_F(OrientationTest, AutomaticKeepsTheLayoutForAFaceUpDevice) {
    int device = OrientationManager::kPortrait;
    // The lambda holds device by reference, so each later assignment changes what the next frame
    // reads.
    orientation->deviceOrientation = [&device] { return device; };
    Choose(5);
    host.Step();
    ASSERT_EQ(raised, 1);
    ASSERT_TRUE(orientation->IsPortrait);
    device = 6; // lying flat: neither portrait nor landscape
    host.Step();
    // The new reading is announced although the layout keeps its last value, so an announcement
    // does not imply that IsPortrait changed.
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(orientation->IsPortrait);
    device = OrientationManager::kLandscapeRight;
    host.Step();
    EXPECT_EQ(raised, 3);
    EXPECT_FALSE(orientation->IsPortrait);
}

TEST_F(OrientationTest, AutomaticWaitsForTheProfile) {
    // While this flag is off, automatic mode takes no reading at all. The resize below is picked
    // up in the first frame after the flag returns, with a single announcement.
    states->isLoadPlayerStat = false;
    Choose(5);
    Screen().SetSize(1920, 1080);
    host.Step(3);
    EXPECT_EQ(raised, 0);
    states->isLoadPlayerStat = true;
    host.Step();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(orientation->IsPortrait);
}

struct FitCase {
    int width, height;
    bool portrait;
    float expected;
};

// The factor is width / height divided by 0.5625, at most 1, and applies in portrait only. For
// 900x1950 that is 0.4615 / 0.5625, about 0.82; 1536x2048 gives 0.75, which is above 0.5625, so
// nothing shrinks.
TEST(UIMatchHeightHelper, ShrinksOnlyOnPortraitScreensNarrowerThanNineBySixteen) {
    const FitCase cases[] = {
        {1080, 1920, true, 1.0f},             // 9:16
        {1536, 2048, true, 1.0f},             // a tablet, wider
        {900, 1950, true, 900.0f / 1950.0f / 0.5625f}, // 9:19.5, about 82 %
        {1950, 900, false, 1.0f},             // the same screen in landscape
    };
    for (const FitCase& c : cases) {
        TempDataFolder data;
        eng::Application app;
        app.GetScreen().SetSize(c.width, c.height);
        GameObjectUtils::ResetForTests();
        OrientationManager::Instance()->IsPortrait = c.portrait;
        eng::GameObject* go = eng::GameObject::Create("Panel");
        // A starting scale of 2 shows that the factor multiplies the object's own scale: 0.82 must
        // give about 1.64.
        go->Transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
        go->AddComponent<UIMatchHeightHelper>();
        app.Step();
        EXPECT_NEAR(go->Transform()->LocalScale().x, 2.0f * c.expected, 1e-4f) << c.width << "x" << c.height;
        EXPECT_NEAR(go->Transform()->LocalScale().y, 2.0f * c.expected, 1e-4f) << c.width << "x" << c.height;
        // Turning refits from the scale at creation, not from the shrunk one.
        OrientationManager::Instance()->IsPortrait = !c.portrait;
        // The flag is turned away and back with an announcement each time. If the helper
        // multiplied its current scale, the narrow case would end near 1.35 instead of 1.64.
        HEventSystem::Instance()->OnOrientationHaveChanged.Raise();
        OrientationManager::Instance()->IsPortrait = c.portrait;
        HEventSystem::Instance()->OnOrientationHaveChanged.Raise();
        EXPECT_NEAR(go->Transform()->LocalScale().x, 2.0f * c.expected, 1e-4f);
    }
    GameObjectUtils::ResetForTests();
}

} // namespace
