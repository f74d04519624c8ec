/*
 * Drives a row of three toggles and their group through synthetic pointer events and direct calls,
 * and checks which look object shows, which toggle the group remembers and which reports
 * subscribers get. The fixture registers a template, instantiates it, subscribes a recorder and
 * steps the application once, so a test starts from a settled row. Taps go through the input queue
 * and a frame, while direct calls take effect without one. Recorded reports pile up until a test
 * clears them.
 */
#include "ui/HToggle.h"
#include "ui/HToggleGroup.h"

#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HitArea.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Report = std::pair<int, bool>;

class HToggles : public ::testing::Test {
protected:
    void SetUp() override {
        // Built as a screen template would be: fields first, Awake after the whole hierarchy.
        eng::Templates::Register("Tests/ToggleRow", [](eng::GameObject& root) {
            root.AddComponent<eng::Canvas>();
            auto* group = root.AddComponent<HToggleGroup>();
            for (int i = 0; i < 3; ++i) {
                eng::GameObject* go = eng::GameObject::Create(fmt::format("Toggle{}", i), &root);
                // Both anchors share one corner, so the anchored position counts from there and
                // Tap can use the same numbers as pointer coordinates.
                go->Transform()->SetAnchors({0, 0}, {0, 0});
                go->Transform()->SetSizeDelta({100, 100});
                // Toggles sit at x = 100, 300 and 500; with a width of 100 they cannot overlap, so
                // a tap hits one of them. Tap repeats this formula, so change both together.
                go->Transform()->SetAnchoredPosition({100.0f + 200.0f * i, 100});
                go->AddComponent<eng::HitArea>();
                go->AddComponent<eng::Button>();
                auto* t = go->AddComponent<HToggle>();
                t->OnGo = eng::GameObject::Create("On", go);
                t->OffGo = eng::GameObject::Create("Off", go);
                t->DisableGo = eng::GameObject::Create("Disabled", go);
                eng::GameObject* label = eng::GameObject::Create("Label", go);
                t->TextToChangeColor = label->AddComponent<eng::Text>();
                t->OnTextColor = eng::Color::Red();
                t->OffTextColor = eng::Color::Black();
                // The push order fixes the index that ToggleClick takes, the reports carry and
                // T(i) looks up.
                group->hToggles.push_back(t);
            }
        });
        eng::GameObject* row = eng::Templates::Instantiate("Tests/ToggleRow");
        group = row->GetComponent<HToggleGroup>();
        // Subscribed after Instantiate, so anything raised while the row is being built is not
        // recorded.
        group->ToggleClickAction.Subscribe([this](int index, bool isActionClick) { reports.push_back({index, isActionClick}); });
        app.Step();
    }
    HToggle* T(int i) { return group->hToggles[static_cast<std::size_t>(i)]; }
    // Press and release are both queued before a single Step, so a whole tap costs one frame.
    void Tap(int i) {
        eng::InputEvent e;
        e.position = {100.0f + 200.0f * i, 100};
        e.type = eng::InputEventType::PointerDown;
        app.GetInput().Push(e);
        e.type = eng::InputEventType::PointerUp;
        app.GetInput().Push(e);
        app.Step();
    }
    // "on", "off" or "disabled", from which look object is showing.
    static std::string Look(HToggle* t) {
        // Exactly one look may be active; none or several at once gives "mixed", which fails any
        // comparison with an expected look.
        const bool on = t->OnGo->ActiveSelf(), off = t->OffGo->ActiveSelf(), dis = t->DisableGo->ActiveSelf();
        if (on && !off && !dis) return "on";
        if (!on && off && !dis) return "off";
        if (!on && !off && dis) return "disabled";
        return "mixed";
    }

    eng::Application app;
    HToggleGroup* group = nullptr;
    std::vector<Report> reports;
};

TEST_F(HToggles, GroupStartsWithEveryToggleOffAndNoneSelected) {
    for (int i = 0; i < 3; ++i) {
        // The template never sets this back reference, so it must have been filled in during
        // start-up.
        EXPECT_EQ(T(i)->hToggleGroup, group);
        EXPECT_EQ(Look(T(i)), "off");
        EXPECT_EQ(T(i)->TextToChangeColor->GetColor(), eng::Color::Black());
    }
    EXPECT_EQ(group->lastHToggle, nullptr);
}

TEST_F(HToggles, TappingReportsAChangeOnceAndTheSelectedOneOnlyWhenAskedTo) {
    for (bool always : {false, true}) {
        SCOPED_TRACE(always ? "isAllWayInvokeAction" : "plain");
        group->isAllWayInvokeAction = always;
        // Moves the selection back to toggle 0, so the second pass does not begin with toggle 1
        // still selected from the first.
        group->ToggleClick(0, false, false);
        reports.clear();
        Tap(1);
        EXPECT_EQ(reports, (std::vector<Report>{{1, true}}));
        EXPECT_EQ(Look(T(1)), "on");
        EXPECT_EQ(Look(T(0)), "off");
        EXPECT_EQ(T(1)->TextToChangeColor->GetColor(), eng::Color::Red());
        EXPECT_EQ(group->lastHToggle, T(1));
        reports.clear();
        Tap(1); // already selected
        EXPECT_EQ(reports, (always ? std::vector<Report>{{1, true}} : std::vector<Report>{}));
        EXPECT_EQ(Look(T(1)), "on");
    }
}

TEST_F(HToggles, ShowingTheStoredChoiceLoudlyOrSilently) {
    group->ToggleClick(2, false, true);
    EXPECT_EQ(reports, (std::vector<Report>{{2, false}}));
    reports.clear();
    group->ToggleClick(0, false, false); // looks only
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(Look(T(0)), "on");
    EXPECT_EQ(Look(T(2)), "off");
    group->ToggleClick(T(1), false, true); // by reference
    EXPECT_EQ(reports, (std::vector<Report>{{1, false}}));
    // The row has indices 0 to 2. Had 7 been accepted, the loud call would have added a second
    // report.
    group->ToggleClick(7, true, true); // out of range: ignored
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(HToggles, DisabledToggleIgnoresTapsAndReEnablingRestoresItsLook) {
    group->ToggleClick(0, false, false);
    // Toggle 0 is selected and toggle 2 is not, so re-enabling has to bring back two different
    // looks.
    group->DisableToggle(0, true);
    group->DisableToggle(2, true);
    EXPECT_EQ(Look(T(0)), "disabled");
    EXPECT_FALSE(T(0)->TextToChangeColor->GetGameObject()->ActiveSelf());
    Tap(2);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(group->lastHToggle, T(0));
    group->DisableToggle(0, false);
    group->DisableToggle(2, false);
    EXPECT_EQ(Look(T(0)), "on");
    EXPECT_EQ(Look(T(2)), "off");
    EXPECT_TRUE(T(0)->TextToChangeColor->GetGameObject()->ActiveSelf());
    Tap(2);
    EXPECT_EQ(reports, (std::vector<Report>{{2, true}}));
}

TEST_F(HToggles, AToggleWithoutAGroupOnlyCarriesLooks) {
    eng::GameObject* go = eng::GameObject::Create("Lone");
    go->AddComponent<eng::Button>();
    auto* lone = go->AddComponent<HToggle>();
    lone->OnClick(); // no group: nothing happens
    lone->ChangeStatus(true);
    EXPECT_TRUE(lone->isOn);
    // Absent look objects are skipped.
    lone->DisableToggle(true);
    lone->DisableToggle(false);
    EXPECT_TRUE(lone->isOn);
}

TEST_F(HToggles, DestroyedToggleLeavesNoDanglingSelection) {
    group->ToggleClick(1, false, false);
    eng::Object::Destroy(T(1)->GetGameObject());
    app.Step();
    EXPECT_EQ(group->lastHToggle, nullptr);
    // Losing toggle 1 must not upset the rest of the row: toggle 0 still reports index 0.
    Tap(0);
    EXPECT_EQ(reports, (std::vector<Report>{{0, true}}));
}

} // namespace
