// Tweens on scene objects, driven by the application's frame loop.
#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

namespace {

using eng::Application;
using eng::Ease;
using eng::GameObject;
using eng::Tweens;
using eng::Vector2;
using eng::Vector3;

// Objects are created into a scene, so one has to exist before a test body runs. Each test has its
// own application, and one Step stands for a frame of 1/60 s.
class TweenSceneTest : public ::testing::Test {
protected:
    void SetUp() override { m_app.Scenes().CreateScene("Test"); }
    Application m_app;
};

TEST_F(TweenSceneTest, FrameLoopDrivesTransformTweensWithScaledTime) {
    GameObject* card = GameObject::Create("Card");
    auto* t = card->Transform();
    // Fifteen frames are half of this move, hence 50 of 100, and the whole of the squeeze to 0.
    // The frame at time scale 0 adds nothing, and the twenty after it cover the remaining quarter
    // second with some to spare.
    Tweens::MoveLocal(t, {100.0f, 50.0f, 0.0f}, 0.5f)->SetEase(Ease::Linear);
    Tweens::ScaleX(t, 0.0f, 0.25f)->SetEase(Ease::Linear);
    EXPECT_TRUE(Tweens::IsTweening(t));
    for (int i = 0; i < 15; ++i) m_app.Step(); // 0.25 s
    EXPECT_NEAR(t->LocalPosition().x, 50.0f, 0.5f);
    EXPECT_FLOAT_EQ(t->LocalScale().x, 0.0f);
    m_app.GetTime().SetTimeScale(0.0f);
    m_app.Step();
    EXPECT_NEAR(t->LocalPosition().x, 50.0f, 0.5f);
    m_app.GetTime().SetTimeScale(1.0f);
    for (int i = 0; i < 20; ++i) m_app.Step();
    EXPECT_EQ(t->LocalPosition(), Vector3(100.0f, 50.0f, 0.0f));
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_FALSE(Tweens::AnyRunning());
}

// The sequence lasts 0.6 s and the rotation 1 s, while the object is destroyed after six frames,
// about 0.1 s. The 60 frames that follow reach past both ends, so a completion that was merely
// late would still be counted.
TEST_F(TweenSceneTest, DestroyedTargetMidTweenKillsItsTweensAndSequences) {
    GameObject* popup = GameObject::Create("ScoreFx");
    auto* t = popup->Transform();
    int completions = 0;
    auto seq = Tweens::CreateSequence();
    seq->Append(Tweens::Scale(t, 1.4f, 0.1f))
        ->Append(Tweens::Scale(t, 1.0f, 0.2f))
        ->Append(Tweens::MoveBy(t, {0.0f, 120.0f, 0.0f}, 0.3f))
        ->OnComplete([&] { ++completions; });
    auto direct = Tweens::RotateZ(t, 90.0f, 1.0f);
    for (int i = 0; i < 6; ++i) m_app.Step();
    eng::Object::Destroy(popup);
    m_app.Step(); // deleted at the end of this frame
    EXPECT_FALSE(seq->IsActive());
    EXPECT_FALSE(direct->IsActive());
    for (int i = 0; i < 60; ++i) m_app.Step();
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenSceneTest, ShortcutsReachTheirProperties) {
    GameObject* go = GameObject::Create("Bar");
    auto* t = go->Transform();
    t->SetAnchoredPosition({0.0f, -130.0f});
    Tweens::MoveAnchoredY(t, 10.0f, 0.15f);
    Tweens::TurnY(t, 90.0f, 0.1f);
    // Both turns write the rotation, so this one is delayed until the 0.1 s turn is over. It ends
    // at 0.4 s, which is frame 24 of the 30.
    Tweens::Rotate(t, {0.0f, 90.0f, 45.0f}, 0.2f)->SetDelay(0.2f);
    for (int i = 0; i < 30; ++i) m_app.Step();
    EXPECT_FLOAT_EQ(t->AnchoredPosition().y, 10.0f);
    EXPECT_FLOAT_EQ(t->LocalEulerAngles().z, 45.0f);
    EXPECT_FLOAT_EQ(t->LocalEulerAngles().y, 90.0f);
    Tweens::Move(t, {300.0f, 400.0f, 0.0f}, 0.1f);
    for (int i = 0; i < 10; ++i) m_app.Step();
    EXPECT_NEAR(t->Position().x, 300.0f, 1e-3f);
    EXPECT_NEAR(t->Position().y, 400.0f, 1e-3f);

    // A shake returns the object exactly where it was.
    t->SetLocalPosition({5.0f, 6.0f, 0.0f});
    auto seq = Tweens::CreateSequence();
    // Each punch lasts six frames. Two frames in, the first pushes towards positive x. The second
    // starts from rest, and the final comparison is exact, so even a small leftover offset would
    // fail.
    seq->Append(Tweens::PunchPosition(t, {18.0f, 0.0f, 0.0f}, 0.1f, 10, 0.0f))
        ->Append(Tweens::PunchPosition(t, {-18.0f, 0.0f, 0.0f}, 0.1f, 10, 0.0f));
    m_app.Step();
    m_app.Step();
    EXPECT_GT(t->LocalPosition().x, 5.0f);
    for (int i = 0; i < 20; ++i) m_app.Step();
    EXPECT_EQ(t->LocalPosition(), Vector3(5.0f, 6.0f, 0.0f));
}

TEST_F(TweenSceneTest, AGameObjectStandsForItsTransformInTheControls) {
    GameObject* card = GameObject::Create("Card");
    Tweens::MoveLocal(card->Transform(), {10.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(card));
    // The controls return how many tweens they acted on. Completing also ends the move, so the
    // Kill further down counts the scale alone.
    EXPECT_EQ(Tweens::Complete(card), 1);
    EXPECT_EQ(card->Transform()->LocalPosition().x, 10.0f);
    Tweens::Scale(card->Transform(), 2.0f, 1.0f);
    EXPECT_EQ(Tweens::Kill(card), 1);
    EXPECT_FALSE(Tweens::IsTweening(card));
}

// Stands in for an image or a canvas group: a component with alpha and colour accessors.
class Tinted : public eng::Component {
public:
    // The tween shortcuts receive a Tinted pointer directly and reach the value through these four
    // accessors, so their names have to stay as they are.
    float GetAlpha() const { return m_color.a; }
    void SetAlpha(float a) { m_color.a = a; }
    eng::Color GetColor() const { return m_color; }
    void SetColor(eng::Color c) { m_color = c; }

private:
    eng::Color m_color = eng::Color::White();
};

TEST_F(TweenSceneTest, FadeAndColourOfComponentsAndTheirDestruction) {
    GameObject* go = GameObject::Create("Banner");
    auto* tinted = go->AddComponent<Tinted>();
    Tweens::FadeAlpha(tinted, 0.0f, 0.2f)->SetEase(Ease::Linear);
    // Six frames are 0.1 s, half of the fade from 1 to 0.
    for (int i = 0; i < 6; ++i) m_app.Step();
    EXPECT_NEAR(tinted->GetAlpha(), 0.5f, 1e-3f);
    EXPECT_TRUE(Tweens::IsTweening(tinted));
    for (int i = 0; i < 10; ++i) m_app.Step();
    EXPECT_FLOAT_EQ(tinted->GetAlpha(), 0.0f);
    auto colour = Tweens::ColorTo(tinted, eng::Color(0.7f, 0.7f, 0.7f, 1.0f), 0.1f);
    for (int i = 0; i < 10; ++i) m_app.Step();
    EXPECT_EQ(tinted->GetColor(), eng::Color(0.7f, 0.7f, 0.7f, 1.0f));
    auto again = Tweens::FadeAlpha(tinted, 0.0f, 1.0f);
    m_app.Step();
    eng::Object::Destroy(go);
    m_app.Step();
    EXPECT_FALSE(again->IsActive());
    // The component is gone by now. A tween that was still alive would call its accessors on a
    // deleted object in these frames.
    for (int i = 0; i < 5; ++i) m_app.Step();
}

TEST_F(TweenSceneTest, CardFlipSeesTheSqueezedEndBeforeTheFaceIsShown) {
    // 0.125 s is not a whole number of 1/60 frames: the frame that passes it must still land on 0.
    GameObject* card = GameObject::Create("Card");
    auto* t = card->Transform();
    float widthWhenTurned = -1.0f;
    std::uint64_t frameTurned = 0;
    auto flip = Tweens::CreateSequence();
    // Seven frames reach 0.117 s and the eighth 0.133 s, so the callback runs in frame 8. It must
    // see the width at exactly 0, not the value of the frame before, or the face would change
    // while the card is still visibly wide.
    flip->Append(Tweens::ScaleX(t, 0.0f, 0.125f))
        ->AppendCallback([&] {
            widthWhenTurned = t->LocalScale().x;
            frameTurned = m_app.GetTime().FrameCount();
        })
        ->Append(Tweens::ScaleX(t, 1.0f, 0.125f));
    for (int i = 0; i < 20; ++i) m_app.Step();
    EXPECT_FLOAT_EQ(widthWhenTurned, 0.0f);
    EXPECT_EQ(frameTurned, 8u); // 8 / 60 s > 0.125 s
    EXPECT_FLOAT_EQ(t->LocalScale().x, 1.0f);
    EXPECT_FALSE(flip->IsActive());
}

TEST_F(TweenSceneTest, NullTransformGivesAHarmlessTween) {
    // The caller still gets a tween it can chain calls on. It ends without completing, so code
    // waiting for OnComplete gets no call.
    auto tween = Tweens::Scale(nullptr, 2.0f, 0.1f);
    int completions = 0;
    tween->OnComplete([&] { ++completions; });
    for (int i = 0; i < 20; ++i) m_app.Step();
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(completions, 0);
}

} // namespace
