// HButtonAnim, CustomButton, BasicAnim and Rotate.
#include "ui/BasicAnim.h"
#include "ui/CustomButton.h"
#include "ui/HButtonAnim.h"
#include "ui/Rotate.h"

#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

namespace {

// Holds one button in the middle of a canvas, ready for a test to add the component it is about.
// The tests count time in frames of 1/60 s.
class Feedback : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::Canvas>();
        go = eng::GameObject::Create("Button", canvas);
        go->Transform()->SetSizeDelta({200, 100}); // centred on the screen
        image = go->AddComponent<eng::Image>();
        button = go->AddComponent<eng::Button>();
    }
    // The button is centred, so it is hit at (540, 960), the middle of a 1080 by 1920 screen. The
    // event is only queued; the caller has to step a frame.
    void Push(eng::InputEventType type) {
        eng::InputEvent e;
        e.type = type;
        e.position = {540, 960};
        app.GetInput().Push(e);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Step();
    }
    eng::Application app;
    eng::GameObject* canvas = nullptr;
    eng::GameObject* go = nullptr;
    eng::Image* image = nullptr;
    eng::Button* button = nullptr;
};

TEST_F(Feedback, HButtonAnimTintsWhilePressedAndBackOnRelease) {
    auto* anim = go->AddComponent<HButtonAnim>();
    EXPECT_EQ(anim->image.Get(), image);
    int clicks = 0;
    button->OnClick().Subscribe([&] { ++clicks; });
    Push(eng::InputEventType::PointerDown);
    Frames(12); // 0.2 s > 0.1 s
    EXPECT_EQ(image->GetColor(), anim->PressedColor);
    Push(eng::InputEventType::PointerUp);
    // Two frames are about 0.03 s of the 0.1 s fade, so the colour is still between the two ends.
    Frames(2);
    EXPECT_NE(image->GetColor(), anim->NormalColor); // on its way back
    Frames(10);
    EXPECT_EQ(image->GetColor(), anim->NormalColor);
    EXPECT_EQ(clicks, 1); // the button still gets its click
}

TEST_F(Feedback, CustomButtonSwapsSpritesOnlyWhenInteractable) {
    auto up = std::make_shared<eng::Sprite>();
    auto down = std::make_shared<eng::Sprite>();
    image->SetSprite(up);
    auto* custom = go->AddComponent<CustomButton>();
    custom->BtDownSprite = down;
    // The up sprite was taken from the image when the component was added, so SetSprite has to
    // come before AddComponent.
    EXPECT_EQ(custom->BtUpSprite, up);
    Push(eng::InputEventType::PointerDown);
    app.Step();
    EXPECT_EQ(image->GetSprite(), down);
    Push(eng::InputEventType::PointerUp);
    app.Step();
    EXPECT_EQ(image->GetSprite(), up);
    button->SetInteractable(false);
    Push(eng::InputEventType::PointerDown);
    app.Step();
    EXPECT_EQ(image->GetSprite(), up);
    Push(eng::InputEventType::PointerUp);
    app.Step();
}

TEST_F(Feedback, BasicAnimPlayedOncePausesToItsEndAndStartsAfreshOnResume) {
    // Inactive while the component is added, so the fields below are set before the animation can
    // start.
    go->SetActive(false);
    auto* anim = go->AddComponent<BasicAnim>();
    anim->tweenType = TweenType::Move;
    const eng::Vector3 start = go->Transform()->LocalPosition();
    anim->endPosMove = start + eng::Vector3(100, 0, 0);
    anim->duration = 1.0f;
    anim->loopTime = 1;
    go->SetActive(true);
    Frames(15); // started, a quarter of the way
    const float x = go->Transform()->LocalPosition().x - start.x;
    // 15 frames are 0.25 s of 1 s, or 25 units at an even pace. The wide bounds leave room for
    // easing.
    EXPECT_GT(x, 5.0f);
    EXPECT_LT(x, 50.0f);
    go->SetActive(false); // disabled: pause = complete
    EXPECT_NEAR(go->Transform()->LocalPosition().x, start.x + 100.0f, 1e-3f);
    // Kept so the check after the resume can tell a new tween from the old one restarted.
    eng::TweenPtr first = anim->tween;
    go->SetActive(true); // resume = a new start
    EXPECT_NE(anim->tween, first);
    EXPECT_TRUE(anim->tween->IsActive());
}

TEST_F(Feedback, BasicAnimEndlessLoopRewindsWhenPausedAndPlaysOnResume) {
    auto* anim = go->AddComponent<BasicAnim>();
    anim->tweenType = TweenType::Scale;
    anim->endPosScale = {2, 2, 1};
    anim->duration = 0.5f;
    // loopTime is left at its default, which loops endlessly. 20 frames are 0.33 s of the 0.5 s
    // run, well clear of the start.
    Frames(20);
    EXPECT_GT(go->Transform()->LocalScale().x, 1.1f);
    app.SetPaused(true);
    // Checked without a Step: pausing rewinds at once.
    EXPECT_FLOAT_EQ(go->Transform()->LocalScale().x, 1.0f); // rewound to the start
    Frames(5);
    EXPECT_FLOAT_EQ(go->Transform()->LocalScale().x, 1.0f);
    app.SetPaused(false);
    Frames(10);
    EXPECT_GT(go->Transform()->LocalScale().x, 1.1f);
    EXPECT_TRUE(anim->tween->IsPlaying());
}

TEST_F(Feedback, RotateTurnsAHundredDegreesASecondAboutTheVerticalAxis) {
    go->Transform()->SetLocalEulerAngles({0, 10, 5});
    go->AddComponent<Rotate>();
    Frames(61); // the first frame starts it, then 60 frames of 1/60 s
    const eng::Vector3 e = go->Transform()->LocalEulerAngles();
    // 60 frames at 100/60 degrees add 100 to the starting 10. The tolerance of 2 is a little more
    // than one frame's turn of 1.67.
    EXPECT_NEAR(e.y, 10.0f + 100.0f, 2.0f);
    EXPECT_FLOAT_EQ(e.z, 5.0f);
}

} // namespace
