/*
 * Drives a hosted application the way a player would and compares the counters and positions of
 * scene objects with the gesture made. Every test builds its TestHost before it creates objects,
 * then addresses them by path or by screen point, either through direct calls or through a small
 * text script that is parsed first and run afterwards. The pointer events end up in a component
 * that counts clicks and drops and moves its object, which is how the tests tell a tap from a
 * drag. Waiting for rest covers running tweens as well as checks registered as busy.
 */
#include "engine/core/BusyRegistry.h"
#include "engine/testing/HostScript.h"
#include "engine/testing/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/PointerHandlers.h"

#include <gtest/gtest.h>

namespace {

// Counts clicks and follows drags, like a card would.
struct Draggable : eng::Component, eng::IPointerClickHandler, eng::IBeginDragHandler, eng::IDragHandler, eng::IEndDragHandler {
    int clicks = 0;
    int drops = 0;
    void OnPointerClick(eng::PointerEventData&) override { ++clicks; }
    void OnBeginDrag(eng::PointerEventData&) override {}
    // The object goes to the pointer itself, with no grip offset kept, so a drag leaves it at the
    // last point reported. Its depth is carried over.
    void OnDrag(eng::PointerEventData& data) override {
        GetTransform()->SetPosition(eng::Vector3(data.position, GetTransform()->Position().z));
    }
    void OnEndDrag(eng::PointerEventData&) override { ++drops; }
};

// The 100 by 140 area lies around the given position: a card at y 300 reaches from 230 to 370.
eng::GameObject* Target(const char* name, eng::Vector2 at, eng::GameObject* parent = nullptr) {
    auto* go = eng::GameObject::Create(name, parent);
    go->Transform()->SetSizeDelta({100, 140});
    go->Transform()->SetAnchoredPosition(at);
    go->AddComponent<eng::HitArea>();
    return go;
}

TEST(TestHostTest, TapsAndDragsObjectsByPath) {
    eng::TestHost host({1080, 1920, false});
    auto* table = eng::GameObject::Create("Table");
    auto* card = Target("Card", {200, 300}, table);
    auto* d = card->AddComponent<Draggable>();
    Target("Pile", {800, 1200}, table);

    EXPECT_TRUE(host.Tap("Table/Card"));
    EXPECT_EQ(d->clicks, 1);
    EXPECT_FALSE(host.Tap("Table/Nothing"));

    EXPECT_TRUE(host.DragTo("Table/Card", "Table/Pile"));
    EXPECT_EQ(d->drops, 1);
    EXPECT_EQ(d->clicks, 1); // a drag is no click
    EXPECT_NEAR(card->Transform()->Position().x, 800, 1e-3);
    EXPECT_NEAR(card->Transform()->Position().y, 1200, 1e-3);
}

TEST(TestHostTest, WaitsUntilTweensSettleAndScriptsRun) {
    eng::TestHost host({320, 240, true});
    auto* box = Target("Box", {50, 50});
    box->AddComponent<Draggable>();
    eng::Tweens::MoveAnchored(box->Transform(), {250, 150}, 0.5f);
    EXPECT_TRUE(host.WaitUntilSettled(120));
    EXPECT_EQ(box->Transform()->AnchoredPosition(), eng::Vector2(250, 150));

    std::string error;
    auto script = eng::HostScript::Parse("# look, then tap\nwait 2\n\ntap Box\nsettle\n", &error);
    ASSERT_TRUE(script) << error;
    // The comment and the blank line yield no command, which leaves wait, tap and settle.
    EXPECT_EQ(script->Commands().size(), 3u);
    EXPECT_TRUE(script->Run(host));
    EXPECT_EQ(box->GetComponent<Draggable>()->clicks, 1);
    EXPECT_FALSE(eng::HostScript::Parse("tap \"Canvas/Unclosed\n", &error));
    EXPECT_FALSE(eng::HostScript::Parse("jump Box\n", &error));
    EXPECT_NE(error.find("line 1"), std::string::npos);
    EXPECT_FALSE(eng::HostScript::Parse("wait -3\n", &error));
    EXPECT_FALSE(eng::HostScript::Parse("wait 1\ndrag Box 1\n", &error));
    EXPECT_NE(error.find("line 2"), std::string::npos);
    // Parsing judges the form alone. A path that leads to no object is noticed when the script
    // runs.
    EXPECT_FALSE(eng::HostScript::Parse("tap Nowhere\n")->Run(host));
}

// Points, presses held over several lines, a press on the uncovered strip of an object lying
// under another, and a settle that waits for what the game registered as busy.
TEST(TestHostTest, PointsPressesCoveredObjectsAndBusyChecks) {
    eng::TestHost host({1080, 1920, false});
    auto* table = eng::GameObject::Create("Table");
    auto* under = Target("Under", {200, 300}, table);
    auto* u = under->AddComponent<Draggable>();
    // A second card covers all of the first but its upper 30 units.
    auto* over = Target("Over", {200, 270}, table);
    auto* o = over->AddComponent<Draggable>();
    auto grip = host.PressPointOf("Table/Under");
    ASSERT_TRUE(grip);
    EXPECT_GT(grip->y, 340.0f); // above the cover (y up)
    EXPECT_TRUE(host.Tap("Table/Under"));
    EXPECT_EQ(u->clicks, 1);
    EXPECT_EQ(o->clicks, 0);

    std::string error;
    // The first tap lands on Over. The press that moves to (600, 900) is one drop and no click.
    // The last press takes the free strip of Under and is released close by, so it still counts as
    // a click.
    auto script = eng::HostScript::Parse("tap 200 270\npress 200 270\nmove 600 900\nrelease\n"
                                         "press Table/Under\nrelease 210 370\n",
                                         &error);
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(script->Run(host));
    EXPECT_EQ(o->clicks, 1);
    EXPECT_EQ(o->drops, 1);
    EXPECT_NEAR(over->Transform()->Position().x, 600, 1e-3);
    EXPECT_EQ(u->clicks, 2);
    for (const char* bad : {"release 1\n", "tap 1 x\n", "move 1\n", "press\n", "tap 1 2 3\n"})
        EXPECT_FALSE(eng::HostScript::Parse(bad, &error)) << bad;

    int busyFrames = 30;
    // The check counts itself down and answers busy 30 times, so the wait has to last at least 30
    // frames.
    const auto id = eng::BusyRegistry::Of(host.App()).Add("turning", [&busyFrames] { return busyFrames-- > 0; });
    const int before = host.App().GetTime().FrameCount();
    EXPECT_TRUE(host.WaitUntilSettled(120));
    EXPECT_GE(host.App().GetTime().FrameCount() - before, 30);
    busyFrames = 1000;
    // With 1000 busy answers ahead, the limit of 10 runs out first.
    EXPECT_FALSE(host.WaitUntilSettled(10));
    eng::BusyRegistry::Of(host.App()).Remove(id);
    EXPECT_TRUE(host.WaitUntilSettled(10));
}

} // namespace
