// The foundation bursts and the score popups, on the presentation alone (no table needed).
#include "engine/core/Application.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "presentation/AnimationManager.h"
#include "presentation/PresentationScene.h"
#include "presentation/TouchFxManager.h"
#include "table/Card.h"
#include "tests/presentation/PresentationTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the foundation bursts, score popups and touch effects on a scene built by
// BuildPresentation, with one bare Card placed at (300, 900). Tests call a manager, step the
// application by counted frames and read the result back from emitters, texts, scales and alpha.
// The counts matter: a burst or popup first shows a frame after it is asked for, and later checks
// sample set moments of an animation. Popups are found by searching the scene, so one that has
// gone back to the pool must no longer turn up there.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Scene* scene = app.Scenes().CreateScene("Effects");
        app.Scenes().SetActiveScene(scene);
        BuildPresentation(*scene);
        app.Step();
        manager = AnimationManager::Instance();
        ASSERT_NE(manager, nullptr);
        eng::GameObject* go = eng::GameObject::Create("Card21");
        go->Transform()->SetPosition({300.0f, 900.0f, 0.0f});
        card = go->AddComponent<Card>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Step();
    }
    // The popups on screen now (active texts showing points).
    std::vector<eng::Text*> Popups() {
        std::vector<eng::Text*> out;
        // A rfind from position 0 can match only at the very start, so this is a starts-with test:
        // "+ 10" passes, while other labels are skipped.
        for (eng::Text* t : app.Scenes().FindObjectsOfType<eng::Text>())
            if (t->GetGameObject()->Name() == "Label" && t->GetText().rfind("+ ", 0) == 0) out.push_back(t);
        return out;
    }

    TempDataFolder data;
    eng::Application app;
    AnimationManager* manager = nullptr;
    Card* card = nullptr;
};

TEST_F(EffectsTest, FoundationBurstOfTheCardsSuitRestartsAtThePlaceAFrameLater) {
    eng::GameObject* hearts = manager->ParticleGo[1];
    ASSERT_NE(hearts, nullptr);
    const int id = 13; // two of clubs: suit 1
    // 13 % 4 is 1, the index of the object fetched above, so that burst alone may switch on.
    manager->ShowFoundationParticle(id % 4, {410.0f, 1500.0f, 0.0f});
    EXPECT_FALSE(hearts->ActiveSelf()) << "off first, so the effect starts over";
    app.Step();
    ASSERT_TRUE(hearts->ActiveSelf());
    EXPECT_FLOAT_EQ(hearts->Transform()->Position().x, 410.0f);
    EXPECT_FLOAT_EQ(hearts->Transform()->Position().y, 1500.0f);
    auto* emitter = hearts->GetComponent<eng::ParticleEmitter>();
    ASSERT_NE(emitter, nullptr);
    // The object became active in the step before; this one gives its emitter time to send out
    // particles.
    app.Step();
    EXPECT_GT(emitter->ParticleCount(), 0u);
    for (int suit : {0, 2, 3}) EXPECT_FALSE(manager->ParticleGo[std::size_t(suit)]->ActiveSelf()) << suit;

    // Still playing when the next card of the suit arrives: it starts again from a full burst.
    Frames(20);
    manager->ShowFoundationParticle(1, {500.0f, 1500.0f, 0.0f});
    Frames(2);
    // An exact match shows that the old particles were cleared. Any left from the first burst
    // would push the count above one burst.
    EXPECT_EQ(emitter->ParticleCount(), std::size_t(emitter->Settings().burstCount));
    EXPECT_FLOAT_EQ(hearts->Transform()->Position().x, 500.0f);

    // Valid suits run from 0 to 3, so these two calls probe just past either end. Nothing is
    // checked afterwards; they only have to return.
    manager->ShowFoundationParticle(4, {}); // no such suit: ignored
    manager->ShowFoundationParticle(-1, {});
}

TEST_F(EffectsTest, ScorePopupGrowsRisesFadesAndGoesBackToThePool) {
    manager->ShowScore(10, card);
    EXPECT_TRUE(Popups().empty()) << "the popup waits one frame";
    app.Step();
    auto popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    eng::Text* label = popups[0];
    // The label is a child of the popup. Position, scale and the fading group belong to the
    // parent, while the text and its own colour belong to the label.
    eng::RectTransform* popup = label->GetGameObject()->Parent()->Transform();
    EXPECT_EQ(label->GetText(), "+ 10");
    EXPECT_FLOAT_EQ(label->GetColor().a, 1.0f);
    EXPECT_NEAR(popup->Position().x, 300.0f, 0.01f);
    const float startY = popup->Position().y;
    EXPECT_NEAR(startY, 900.0f, 0.01f);

    float biggest = 0.0f;
    // Keeps the largest scale seen over 12 frames, because the peak may fall on any of them. With
    // the 8, 18 and 12 frames that follow, the popup is stepped 50 frames, or 0.83 s, after it
    // appears.
    for (int i = 0; i < 12; ++i) {
        app.Step();
        biggest = std::max(biggest, popup->LocalScale().x);
    }
    EXPECT_NEAR(biggest, AnimationManager::kScoreBigScale, 0.05f);
    Frames(8); // 0.33 s: back to full size, about to rise
    EXPECT_NEAR(popup->LocalScale().x, 1.0f, 1e-3f);
    Frames(18); // 0.63 s: risen, fading
    EXPECT_NEAR(popup->Position().y, startY + AnimationManager::kScoreRiseHeight, 0.5f);
    auto* group = popup->GetGameObject()->GetComponent<eng::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_GT(group->GetAlpha(), 0.0f);
    EXPECT_LT(group->GetAlpha(), 0.5f);
    // The group on the popup is what fades; the effective colour shows that the fade reaches the
    // label.
    EXPECT_LT(label->EffectiveColor().a, 0.5f);
    Frames(12); // past 0.8 s
    EXPECT_TRUE(Popups().empty()) << "returned to the pool";

    // The pool hands the same popup out again, reset.
    manager->ShowScore(25, card);
    app.Step();
    popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], label);
    EXPECT_EQ(label->GetText(), "+ 25");
    // The last run left the group faded, so full alpha here means it was restored on reuse, not
    // just given a new text.
    EXPECT_NEAR(label->EffectiveColor().a, 1.0f, 1e-3f);
    EXPECT_GE(popup->LocalScale().x, 1.0f);
    EXPECT_LT(popup->LocalScale().x, 1.2f) << "grows again from full size";
}

TEST_F(EffectsTest, NoPopupForNothingWonOrWithoutACard) {
    manager->ShowScore(0, card);
    manager->ShowScore(-15, card);
    manager->ShowScore(10, nullptr);
    // More than the one frame a popup waits, so a late one would still be caught.
    Frames(3);
    EXPECT_TRUE(Popups().empty());
    // Several at once each get their own.
    manager->ShowScore(5, card);
    // Asked for before the first popup has appeared, so a waiting request must not be replaced by
    // the next one.
    manager->ShowScore(10, card);
    app.Step();
    EXPECT_EQ(Popups().size(), 2u);
}

TEST_F(EffectsTest, TouchEffectPlaysAtThePointerOnlyOnceChosen) {
    auto* touch = app.Scenes().FindObjectOfType<TouchFxManager>();
    ASSERT_NE(touch, nullptr);
    // Presses and releases in separate frames, so each press takes two steps.
    auto press = [&](eng::Vector2 at) {
        eng::InputEvent e;
        e.type = eng::InputEventType::PointerDown;
        e.position = at;
        app.GetInput().Push(e);
        e.type = eng::InputEventType::PointerUp;
        app.Step();
        app.GetInput().Push(e);
        app.Step();
    };
    auto live = [&] {
        int n = 0;
        for (auto* emitter : touch->GetGameObject()->GetComponentsInChildren<eng::ParticleEmitter>())
            if (emitter->IsAlive()) ++n;
        return n;
    };
    press({100, 100});
    EXPECT_EQ(live(), 0);
    touch->SetFx(1);
    // Five presses take only ten frames, and there are more of them than copies, so the last ones
    // have to take over bursts already in use.
    for (int i = 0; i < 5; ++i) press({100.0f + 50.0f * float(i), 200.0f});
    EXPECT_EQ(live(), TouchFxManager::kCopies) << "three copies, the oldest reused";
    touch->SetFx(0);
    // Lets the running bursts die out first; otherwise they would be counted after the next press.
    Frames(60);
    press({100, 100});
    EXPECT_EQ(live(), 0);
    touch->SetFx(7); // no such effect: logged, nothing changes
    // No effect was chosen before this call either, so an unknown number must leave the choice
    // empty.
    EXPECT_FALSE(touch->currentPoolIdentifier.has_value());
}

} // namespace
