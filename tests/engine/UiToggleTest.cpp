// The engine toggle and toggle group, and the button's press states.
#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives toggles, a toggle group and a button by calling their pointer handlers directly with one
// shared, default event, so no scene or pointer routing takes part. Make builds a toggle with a
// child object as its checkmark and hands it the group, or null for a toggle on its own. The
// Application is the first member, so it is built before the test body creates any object. Results
// are read straight after each call, except that a destroyed toggle is given an application step
// first.
struct UiToggle : ::testing::Test {
    eng::Application app;
    eng::PointerEventData data;
    eng::Toggle* Make(eng::ToggleGroup* group) {
        eng::GameObject* go = eng::GameObject::Create("Toggle");
        auto* t = go->AddComponent<eng::Toggle>();
        t->SetGraphic(eng::GameObject::Create("Check", go));
        t->SetGroup(group);
        return t;
    }
};

TEST_F(UiToggle, ClickFlipsAndTheCheckmarkFollows) {
    eng::Toggle* t = Make(nullptr);
    std::vector<bool> changes;
    t->OnValueChanged().Subscribe([&](bool on) { changes.push_back(on); });
    EXPECT_FALSE(t->GetGraphic()->ActiveSelf());
    t->OnPointerClick(data);
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(t->GetGraphic()->ActiveSelf());
    t->OnPointerClick(data);
    t->SetIsOn(false); // no change: no report
    t->SetIsOn(true, false); // silent
    // Only the two clicks report. The silent call still turns the toggle on, which the check after
    // the disabled click relies on.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    t->SetInteractable(false);
    t->OnPointerClick(data);
    EXPECT_TRUE(t->IsOn());
}

TEST_F(UiToggle, GroupKeepsOneOnAndOnlyAllowsNoneWhenAsked) {
    auto* group = eng::GameObject::Create("Group")->AddComponent<eng::ToggleGroup>();
    eng::Toggle* a = Make(group);
    eng::Toggle* b = Make(group);
    a->OnPointerClick(data);
    EXPECT_EQ(group->ActiveToggle(), a);
    // Turning b on makes the group turn a off, with no call on a itself.
    b->OnPointerClick(data);
    EXPECT_FALSE(a->IsOn());
    EXPECT_EQ(group->ActiveToggle(), b);
    b->OnPointerClick(data); // the chosen one stays chosen
    EXPECT_TRUE(b->IsOn());
    // The same click on b that was refused above now clears it and leaves the group with none on.
    group->SetAllowSwitchOff(true);
    b->OnPointerClick(data);
    EXPECT_FALSE(group->AnyTogglesOn());
    a->SetIsOn(true);
    group->SetAllTogglesOff();
    EXPECT_FALSE(a->IsOn());
    // A destroyed toggle leaves the group.
    eng::Object::Destroy(a->GetGameObject());
    app.Step();
    EXPECT_EQ(group->Toggles().size(), 1u);
}

TEST_F(UiToggle, ButtonTintFollowsPressAndInteractable) {
    eng::GameObject* go = eng::GameObject::Create("Button");
    auto* image = go->AddComponent<eng::Image>();
    auto* button = go->AddComponent<eng::Button>();
    const eng::Color normal = eng::Color::White(), pressed{0.5f, 0.5f, 0.5f, 1}, disabled{0.2f, 0.2f, 0.2f, 0.5f};
    button->SetTransition(eng::Selectable::Transition::ColorTint);
    button->SetColors(normal, pressed, disabled);
    // Nothing here names the image as target; the button found the one on its own object.
    EXPECT_EQ(button->TargetGraphic(), image);
    EXPECT_EQ(image->GetColor(), normal);
    button->OnPointerDown(data);
    EXPECT_EQ(image->GetColor(), pressed);
    EXPECT_EQ(button->CurrentState(), eng::Selectable::State::Pressed);
    button->OnPointerUp(data);
    EXPECT_EQ(image->GetColor(), normal);
    int clicks = 0;
    // Subscribed after the down and up above, so the count covers just the Press calls: none while
    // disabled, one once enabled again.
    button->OnClick().Subscribe([&] { ++clicks; });
    button->SetInteractable(false);
    EXPECT_EQ(image->GetColor(), disabled);
    button->Press();
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    button->Press();
    EXPECT_EQ(clicks, 1);
}

} // namespace
