// Pointer routing, the input blocker, click versus drag, canvas groups, masks and the event trigger.
#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectMask.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using eng::Vector2;

// Writes down the drag callbacks it receives, in order. The log is borrowed and has no null check,
// so a test must set it before any drag event is processed.
struct DragRecorder : eng::Component, eng::IBeginDragHandler, eng::IDragHandler, eng::IEndDragHandler {
    std::vector<std::string>* log = nullptr;
    Vector2 lastDelta{};
    void OnBeginDrag(eng::PointerEventData&) override { log->push_back("begin"); }
    void OnDrag(eng::PointerEventData& d) override {
        lastDelta = d.delta;
        log->push_back("drag");
    }
    void OnEndDrag(eng::PointerEventData&) override { log->push_back("end"); }
};

// Fixture with a 1080 x 1920 screen at scale 1, so pointer positions and canvas units agree. Input
// is queued with Push and handled by app.Step(); clicked buttons leave their names in `clicks`.
class UiPointer : public ::testing::Test {
protected:
    void SetUp() override {
        app.GetScreen().SetSize(1080, 1920);
        canvasObject = eng::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<eng::Canvas>();
        app.Step();
    }

    // A 200 x 100 button centred at `center` (screen pixels, canvas at scale 1).
    eng::Button* MakeButton(const std::string& name, Vector2 center, eng::GameObject* parent = nullptr) {
        eng::GameObject* go = eng::GameObject::Create(name, parent ? parent : canvasObject);
        // Only the anchors move to the lower-left corner. The pivot stays at its default centre,
        // which is why the anchored position is the button's centre.
        go->Transform()->SetAnchors({0, 0}, {0, 0});
        go->Transform()->SetSizeDelta({200, 100});
        go->Transform()->SetAnchoredPosition(center);
        go->AddComponent<eng::HitArea>();
        auto* b = go->AddComponent<eng::Button>();
        // The name is captured by value because the handler outlives this call and the parameter
        // is only a reference.
        b->OnClick().Subscribe([this, name] { clicks.push_back(name); });
        return b;
    }

    // Press and release are queued together and handled in one frame, so a click needs no frame in
    // between.
    void Tap(Vector2 p) {
        Push(eng::InputEventType::PointerDown, p);
        Push(eng::InputEventType::PointerUp, p);
        app.Step();
    }
    // Only queues the event. Nothing reaches the interface until the next Step, so several pushes
    // before it arrive in one frame, in order.
    void Push(eng::InputEventType type, Vector2 p, int id = 0) {
        eng::InputEvent e;
        e.type = type;
        e.position = p;
        e.pointerId = id;
        app.GetInput().Push(e);
    }

    eng::Application app;
    eng::GameObject* canvasObject = nullptr;
    eng::Canvas* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UiPointer, TapGoesToTheTopMostTargetInDrawOrder) {
    MakeButton("below", {540, 960});
    // The buttons overlap: "below" spans x 440..640 and "above" 460..660. At 540 both are hit; at
    // 445 only the lower one is.
    MakeButton("above", {560, 960}); // later sibling: drawn on top
    Tap({540, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"above"}));

    // Only the lower one covers this point.
    clicks.clear();
    Tap({445, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"below"}));

    // A root with a higher sorting order draws above the whole canvas.
    eng::GameObject* overlay = eng::GameObject::Create("Overlay");
    overlay->AddComponent<eng::Canvas>();
    // The overlay is a second root, so its place relative to the first canvas is decided by the
    // sorting order and not by sibling order.
    overlay->SetSortingOrder(10);
    MakeButton("overlay", {540, 960}, overlay);
    clicks.clear();
    Tap({540, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"overlay"}));
    // ...and a lower sorting order draws beneath it.
    overlay->SetSortingOrder(-10);
    clicks.clear();
    Tap({540, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"above"}));
}

// Both buttons have the same rect, so the click list shows directly whether the upper one was
// skipped. Each case is switched on and off again, which also proves that every setting is
// reversible and leaves the next case a working button.
TEST_F(UiPointer, SkippedTargetsLetTheOneBelowTakeTheTap) {
    MakeButton("below", {540, 960});
    eng::Button* above = MakeButton("above", {540, 960});

    struct Case {
        const char* what;
        std::function<void(bool)> set; // true: make "above" transparent to the pointer
    };
    const std::vector<Case> cases = {
        {"inactive object", [&](bool on) { above->GetGameObject()->SetActive(!on); }},
        {"raycast target off", [&](bool on) { above->GetGameObject()->GetComponent<eng::HitArea>()->SetRaycastTarget(!on); }},
        {"hit area disabled", [&](bool on) { above->GetGameObject()->GetComponent<eng::HitArea>()->SetEnabled(!on); }},
        {"group not blocking", [&](bool on) {
             // The group is added on first use and found again when the case is switched back, so
             // the button never gets two.
             auto* g = above->GetGameObject()->GetComponent<eng::CanvasGroup>();
             if (!g) g = above->GetGameObject()->AddComponent<eng::CanvasGroup>();
             g->SetBlocksRaycasts(!on);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(true);
        clicks.clear();
        Tap({540, 960});
        EXPECT_EQ(clicks, (std::vector<std::string>{"below"}));
        c.set(false);
        clicks.clear();
        Tap({540, 960});
        EXPECT_EQ(clicks, (std::vector<std::string>{"above"}));
    }
}

TEST_F(UiPointer, NonInteractableButtonStillBlocksButDoesNotClick) {
    MakeButton("below", {540, 960});
    eng::Button* above = MakeButton("above", {540, 960});
    // The button refuses the click but is still the target of the press, so the tap does not fall
    // through to "below".
    above->SetInteractable(false);
    Tap({540, 960});
    EXPECT_TRUE(clicks.empty());
    above->SetInteractable(true);
    // The group sits on the canvas root and covers both buttons. The upper button's own flag is
    // true again by now, so the false from IsInteractable() below comes from the group.
    auto* group = canvasObject->AddComponent<eng::CanvasGroup>();
    group->SetInteractable(false);
    Tap({540, 960});
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(above->IsInteractable());
    group->SetInteractable(true);
    Tap({540, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"above"}));
}

TEST_F(UiPointer, InputBlockerSwallowsEverythingWhileActive) {
    MakeButton("button", {540, 960});
    eng::GameObject* blocker = eng::InputBlocker::Create("Blocker", 1000, true);
    Tap({540, 960});
    Tap({10, 10}); // anywhere on the screen
    EXPECT_TRUE(clicks.empty());
    // The last tap was at (10, 10), where there is no button, so the hit reported here is the
    // blocker itself.
    EXPECT_TRUE(eng::PointerRouter::Of(app).LastDownHitSomething());
    blocker->SetActive(false);
    Tap({540, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"button"}));
}

TEST_F(UiPointer, ShortMoveIsAClickLongMoveIsADragWithoutClick) {
    eng::Button* button = MakeButton("button", {540, 960});
    std::vector<std::string> log;
    // The recorder sits on the canvas, an ancestor of the button. The button takes the press,
    // while the drag has to find its handler further up.
    auto* recorder = canvasObject->AddComponent<DragRecorder>();
    canvasObject->AddComponent<eng::HitArea>();
    recorder->log = &log;
    eng::PointerRouter::Of(app).SetDragThreshold(10);

    // Within the threshold: a click and no drag.
    Push(eng::InputEventType::PointerDown, {540, 960});
    // A move of 6 pixels stays below the threshold of 10, so the press is still a click on
    // release.
    Push(eng::InputEventType::PointerMove, {546, 960});
    Push(eng::InputEventType::PointerUp, {546, 960});
    app.Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"button"}));
    EXPECT_TRUE(log.empty());

    // Beyond it: the ancestor's drag handler takes over, the button is released without a click.
    clicks.clear();
    Push(eng::InputEventType::PointerDown, {540, 960});
    app.Step();
    EXPECT_TRUE(button->IsPressed());
    // The pointer moves 20 pixels but is still over the button, which spans x 440..640. The button
    // lets go because a drag began, not because the pointer left it.
    Push(eng::InputEventType::PointerMove, {560, 960});
    app.Step();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(recorder->lastDelta, Vector2(20, 0));
    Push(eng::InputEventType::PointerMove, {565, 960});
    Push(eng::InputEventType::PointerUp, {540, 960}); // even back over the button
    app.Step();
    EXPECT_TRUE(clicks.empty());
    // The first move yields both "begin" and "drag", the second one another "drag". The release
    // ends the drag without adding a further "drag", although its position differs.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
}

TEST_F(UiPointer, ReleaseAwayFromThePressedObjectIsNoClick) {
    MakeButton("a", {300, 960});
    MakeButton("b", {800, 960});
    // The 500-pixel jump stays below this threshold, so the missing click can only come from
    // releasing over another button.
    eng::PointerRouter::Of(app).SetDragThreshold(10000); // no drag handler anyway
    Push(eng::InputEventType::PointerDown, {300, 960});
    Push(eng::InputEventType::PointerUp, {800, 960});
    app.Step();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiPointer, RectMaskClipsHitsToItsRect) {
    eng::GameObject* viewport = eng::GameObject::Create("Viewport", canvasObject);
    viewport->Transform()->SetAnchors({0, 0}, {0, 0});
    viewport->Transform()->SetPivot({0, 0});
    viewport->Transform()->SetSizeDelta({500, 1920});
    viewport->AddComponent<eng::RectMask>();
    MakeButton("clipped", {500, 960}, viewport); // spans x 400..600, the mask ends at 500
    // x = 550 is inside the button but beyond the mask's edge at 500; x = 450 is inside both.
    Tap({550, 960});
    EXPECT_TRUE(clicks.empty());
    Tap({450, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"clipped"}));
}

TEST_F(UiPointer, EventTriggerTakesOnlyTheEventsItHasEntriesFor) {
    std::vector<std::string> log;
    auto* recorder = canvasObject->AddComponent<DragRecorder>();
    canvasObject->AddComponent<eng::HitArea>();
    recorder->log = &log;
    eng::Button* button = MakeButton("button", {540, 960});
    // The trigger shares the object with the button, and the tap below shows that both get the
    // press: the entries log it and the button still clicks.
    auto* trigger = eng::EventTrigger::GetOrAdd(button->GetGameObject());
    EXPECT_EQ(eng::EventTrigger::GetOrAdd(button->GetGameObject()), trigger);
    trigger->AddEntry(eng::EventTriggerType::PointerDown, [&](eng::PointerEventData&) { log.push_back("down"); });
    trigger->AddEntry(eng::EventTriggerType::PointerUp, [&](eng::PointerEventData&) { log.push_back("up"); });
    eng::PointerRouter::Of(app).SetDragThreshold(10);

    Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"button"}));

    log.clear();
    Push(eng::InputEventType::PointerDown, {540, 960});
    // A move of 40 pixels is past the threshold, though y = 1000 is still on the button, which
    // spans y 910..1010.
    Push(eng::InputEventType::PointerMove, {540, 1000});
    Push(eng::InputEventType::PointerUp, {540, 1000});
    app.Step();
    // The drag still reaches the handler above the trigger.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "begin", "up", "drag", "end"}));
}

TEST_F(UiPointer, ATurnedObjectIsHitWhereItIsDrawn) {
    eng::Button* card = MakeButton("card", {540, 960});
    // Turned 60 degrees about the vertical axis: drawn half as wide (x 490..590).
    card->GetGameObject()->Transform()->SetLocalEulerAngles({0, 60, 0});
    // x = 620 lies within the flat button's 440..640 but outside the turned one: half the width is
    // 100 * cos 60 = 50 pixels, which gives 490..590.
    Tap({620, 960});
    EXPECT_TRUE(clicks.empty());
    Tap({580, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"card"}));
    // Edge-on it cannot be hit at all.
    card->GetGameObject()->Transform()->SetLocalEulerAngles({0, 90, 0});
    clicks.clear();
    // cos 90 is 0, so the button has no width left on screen and even its centre misses.
    Tap({540, 960});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiPointer, GoingToTheBackgroundEndsThePressWithoutAClick) {
    eng::Button* button = MakeButton("button", {540, 960});
    Push(eng::InputEventType::PointerDown, {540, 960});
    app.Step();
    EXPECT_TRUE(button->IsPressed());
    // The pause event has no position and still ends the press. The later release then finds
    // nothing pressed, so it cannot turn into a click.
    Push(eng::InputEventType::Pause, {});
    app.Step();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(eng::PointerRouter::Of(app).IsPointerPressed(0));
    Push(eng::InputEventType::PointerUp, {540, 960});
    app.Step();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiPointer, DestroyedPressObjectIsSkippedSafely) {
    eng::Button* button = MakeButton("button", {540, 960});
    Push(eng::InputEventType::PointerDown, {540, 960});
    app.Step();
    eng::Object::Destroy(button->GetGameObject());
    // This frame lets the destruction go through before the release arrives, so the press outlives
    // the object it began on.
    app.Step();
    Push(eng::InputEventType::PointerUp, {540, 960});
    app.Step();
    EXPECT_TRUE(clicks.empty());
}

} // namespace
