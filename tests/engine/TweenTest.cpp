/*
 * Steps tweens and sequences by hand, without an application or a scene, and checks the values,
 * callbacks and counts that come out. Most tests build a tween on a plain float through a getter
 * and a setter, advance the shared default manager by chosen frame lengths and compare with the
 * value worked out from the timeline. Since that manager outlives a single test, it is emptied
 * around each fixture test. The cases run from the easing curves through single tweens, sequences,
 * loops and per-target controls to random timelines that must land on their ends whatever the
 * frames skip.
 */
#include "engine/core/Random.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using eng::Ease;
using eng::Easing;
using eng::LoopType;
using eng::TweenManager;
using eng::Tweens;

constexpr float kFrame = 1.0f / 60.0f;

// The manager is shared by the whole process, and the tweens made here hold the fixture's address
// in their getters and setters. Clearing before a test keeps leftovers out of its counts; clearing
// afterwards keeps a later update from writing into a fixture that no longer exists.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { TweenManager::Default().Clear(); }
    void TearDown() override { TweenManager::Default().Clear(); }
    // The same length is passed as scaled and as unscaled time, so tests that use this helper
    // cannot tell the two clocks apart.
    static void Step(float dt = kFrame, int frames = 1) {
        for (int i = 0; i < frames; ++i) TweenManager::Default().Update(dt, dt);
    }
    // A float property with a getter/setter pair, like a transform field.
    float value = 0.0f;
    // No start value is given: it comes from the getter once the tween begins. Two tweens made
    // here one after the other write the same float, which the sequence tests rely on.
    eng::ValueTweenPtr<float> TweenValue(float end, float duration) {
        return Tweens::To<float>([this] { return value; }, [this](const float& v) { value = v; }, end, duration);
    }
};

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The loop takes InOutBounce as the last enumerator and the values as running on from zero
    // without gaps. A curve added behind it would not be covered until this bound is moved.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(Easing::Name(ease)));
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f);
        EXPECT_EQ(Easing::FromName(Easing::Name(ease)), ease);
        // Continuous near both ends: no curve jumps at the very start or end.
        EXPECT_NEAR(Easing::Evaluate(ease, 1e-4f), 0.0f, 0.02f);
        // A distance of 1e-4 with a tolerance of 0.02 allows a slope of about 200, so steep curves
        // pass while a jump at the end does not.
        EXPECT_NEAR(Easing::Evaluate(ease, 1.0f - 1e-4f), 1.0f, 0.02f);
    }
    EXPECT_FALSE(Easing::FromName("Wobble").has_value());
}

TEST(EasingTest, KnownMidpointsAndShapes) {
    // Expected values follow from the formulas: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and
    // OutBounce first touches 1 at 1 / 2.75.
    struct Case { Ease ease; float t; float expected; };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Easing::Name(c.ease)));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-4f);
    }
    // Back overshoots below zero at the start and above one at the end.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

TEST_F(TweenTest, OvershootingFrameAppliesEndValueAndCompletesOnce) {
    int completions = 0;
    auto tween = TweenValue(10.0f, 0.25f);
    tween->SetEase(Ease::Linear);
    tween->OnComplete([&] { ++completions; });
    // 0.1 s of 0.25 s is 40 percent, so 4 of 10.
    Step(0.1f);
    EXPECT_NEAR(value, 4.0f, 1e-4f);
    Step(1.0f); // far past the end
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween->IsActive()); // forgotten once done
    Step(1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(TweenManager::Default().AnyRunning());
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    auto tween = TweenValue(10.0f, 1.0f);
    // Half way between 5 and 10 is 7.5. Had the start been read at creation, when the value was 0,
    // the last check would find 5.
    tween->SetEase(Ease::Linear)->SetDelay(0.5f);
    Step(0.25f);
    value = 5.0f; // moved by someone else during the delay
    EXPECT_FLOAT_EQ(value, 5.0f);
    Step(0.25f); // delay just over: starts at 5
    Step(0.5f);
    EXPECT_NEAR(value, 7.5f, 1e-4f);
}

TEST_F(TweenTest, SequenceOvershootRunsStepsInOrderWithEndValues) {
    // Two moves of the same property: the second must start where the first ended even when one
    // frame jumps over the first's end.
    std::vector<std::string> log;
    auto seq = Tweens::CreateSequence();
    seq->Append(TweenValue(10.0f, 0.1f)->SetEase(Ease::Linear)->OnComplete([&] { log.push_back("a"); }));
    seq->Append(TweenValue(20.0f, 0.1f)->SetEase(Ease::Linear)->OnStart([&] {
        log.push_back("b-start@" + std::to_string(static_cast<int>(value)));
    }));
    seq->AppendCallback([&] { log.push_back("cb"); });
    seq->OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(seq->Duration(), 0.2f);
    // The frame ends 0.05 s into the second move, half way from 10 to 20. That gives 15 only if
    // the first move wrote its end value before the second read its start.
    Step(0.15f);
    EXPECT_NEAR(value, 15.0f, 1e-4f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(value, 20.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b-start@10", "cb", "done"}));
}

TEST_F(TweenTest, JoinAndInsertPlaceChildrenOnTheTimeline) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    auto tx = Tweens::To<float>([&] { return x; }, [&](const float& v) { x = v; }, 1.0f, 1.0f);
    auto ty = Tweens::To<float>([&] { return y; }, [&](const float& v) { y = v; }, 1.0f, 0.5f);
    auto tz = Tweens::To<float>([&] { return z; }, [&](const float& v) { z = v; }, 1.0f, 0.5f);
    for (auto t : {tx, ty, tz}) t->SetEase(Ease::Linear);
    std::vector<float> callbackTimes;
    auto seq = Tweens::CreateSequence();
    // Join starts ty together with tx, the child appended last, and Insert takes an absolute time.
    // So tx runs from 0.5 to 1.5, ty from 0.5 to 1.0 and tz from 0.25 to 0.75, and the sequence is
    // as long as its latest end, 1.5 s.
    seq->AppendInterval(0.5f)->Append(tx)->Join(ty)->Insert(0.25f, tz);
    // This time falls exactly on a frame boundary below. The callback must run in the frame that
    // reaches 0.75 and not again in the one that starts there.
    seq->InsertCallback(0.75f, [&] { callbackTimes.push_back(x); });
    EXPECT_FLOAT_EQ(seq->Duration(), 1.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_NEAR(z, 0.5f, 1e-4f);
    Step(0.25f);
    EXPECT_NEAR(x, 0.25f, 1e-4f);
    EXPECT_NEAR(y, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(z, 1.0f);
    ASSERT_EQ(callbackTimes.size(), 1u);
    Step(0.5f);
    EXPECT_NEAR(x, 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_EQ(callbackTimes.size(), 1u);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    // One loop takes 1 s and covers 10 units, and `at` is the total time stepped. At 1.25 s a
    // restarting tween is a quarter into its second loop, at 2.5, while a yoyo is a quarter of the
    // way back, at 7.5.
    struct Case { LoopType type; int loops; float at; float expected; };
    const Case cases[] = {
        {LoopType::Restart, 3, 1.25f, 2.5f},  // second loop, a quarter in
        {LoopType::Yoyo, 3, 1.25f, 7.5f},     // coming back
        {LoopType::Yoyo, 2, 5.0f, 0.0f},      // an even yoyo ends where it began
        {LoopType::Yoyo, 3, 5.0f, 10.0f},
        {LoopType::Restart, 2, 5.0f, 10.0f},
        {LoopType::Yoyo, -1, 2.25f, 2.5f},    // endless: third pass, forward again
    };
    for (const auto& c : cases) {
        TweenManager::Default().Clear();
        value = 0.0f;
        int steps = 0;
        auto tween = TweenValue(10.0f, 1.0f);
        tween->SetEase(Ease::Linear)->SetLoops(c.loops, c.type)->OnStepComplete([&] { ++steps; });
        // Small frames so every loop boundary is crossed by a frame.
        for (float t = 0.0f; t + 1e-4f < c.at; t += 0.05f) Step(0.05f);
        SCOPED_TRACE(testing::Message() << "loops " << c.loops << " at " << c.at);
        EXPECT_NEAR(value, c.expected, 1e-3f);
        // The number of steps is fixed only for finite tweens that ran to their end. The last loop
        // reports a step as well, so the count equals the number of loops.
        if (c.loops > 0 && c.at >= static_cast<float>(c.loops)) {
            EXPECT_EQ(steps, c.loops);
        }
    }
}

TEST_F(TweenTest, EndlessTweensAreNotCountedAsRunningAndIgnoreComplete) {
    // A yoyo without end has no final value to jump to, so Complete leaves it playing.
    // RunningCount leaves such tweens out unless it is passed true, otherwise waiting for
    // AnyRunning to turn false could go on for good.
    auto endless = TweenValue(1.0f, 1.0f)->SetLoops(-1, LoopType::Yoyo);
    Step(0.5f);
    EXPECT_FALSE(TweenManager::Default().AnyRunning());
    EXPECT_EQ(TweenManager::Default().RunningCount(true), 1);
    endless->Complete();
    EXPECT_TRUE(endless->IsPlaying());
}

TEST_F(TweenTest, HugeFramesAndLongRunsStayExact) {
    // An endless yoyo over hours of frames, then one absurd frame: still a value on the path.
    auto endless = TweenValue(10.0f, 0.001f)->SetLoops(-1, LoopType::Yoyo)->SetEase(Ease::Linear);
    for (int i = 0; i < 1000; ++i) Step(7.3f);
    Step(1e30f);
    // After such a frame the exact phase means nothing, so only the range is checked.
    EXPECT_GE(value, 0.0f);
    EXPECT_LE(value, 10.0f);
    // About 7300 s were stepped before the last frame. Elapsed staying under a second shows that
    // finished loops are taken out of it; a growing float would in time lose the small steps.
    EXPECT_LT(endless->Elapsed(), 1.0f);
    endless->Kill();
    // A finite tween ends on its end value whatever the frame.
    auto finite = TweenValue(3.0f, 0.5f)->SetLoops(3, LoopType::Yoyo);
    int completions = 0;
    finite->OnComplete([&] { ++completions; });
    Step(1e30f);
    // Three yoyo passes are an odd number, so the tween rests on its end value and not on its
    // start.
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);
    auto punch = Tweens::Punch<float>([this] { return value; }, [this](const float& v) { value = v; }, 1.0f,
                                      1e20f, 1000000, 1.0f);
    // The frame is longer than even this duration, so the punch must be over and back at the rest
    // value of 3.
    Step(1e30f);
    EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST_F(TweenTest, KillCompleteRewindAndPlay) {
    int completions = 0, kills = 0;
    auto tween = TweenValue(10.0f, 1.0f);
    // Without auto kill the tween survives its completion, which the later Restart needs.
    tween->SetEase(Ease::Linear)->SetAutoKill(false)->OnComplete([&] { ++completions; })->OnKill([&] { ++kills; });
    Step(0.5f);
    tween->Pause();
    Step(0.5f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    // Rewind goes back to the start and leaves the tween stopped, so it needs Play to move again.
    tween->Rewind();
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FALSE(tween->IsPlaying());
    tween->Play();
    Step(0.25f);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    tween->Complete();
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    // Completing a tween that is already complete must not run the callback again.
    tween->Complete();
    EXPECT_EQ(completions, 1);
    // Kept (no auto kill): it can be replayed and completes once more.
    tween->Restart();
    EXPECT_FLOAT_EQ(value, 0.0f);
    Step(2.0f);
    EXPECT_EQ(completions, 2);
    tween->Kill();
    EXPECT_EQ(kills, 1);
    // A killed tween cannot be revived: Play has no effect on it.
    tween->Play();
    Step(1.0f);
    EXPECT_FALSE(tween->IsActive());

    // Killing stops a tween where it is, without its completion.
    value = 0.0f;
    int other = 0;
    auto second = TweenValue(10.0f, 1.0f)->SetEase(Ease::Linear)->OnComplete([&] { ++other; });
    Step(0.5f);
    second->Kill();
    Step(1.0f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    EXPECT_EQ(other, 0);
    // ...or at its end with Kill(true).
    auto third = TweenValue(0.0f, 1.0f)->OnComplete([&] { ++other; });
    Step(0.1f);
    // With true the end value is applied and OnComplete runs before the tween is gone. A plain
    // Kill does neither.
    third->Kill(true);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(other, 1);
}

TEST_F(TweenTest, PerTargetControlsAndIsTweening) {
    // These two serve for their addresses alone, since a target is an untyped pointer that tweens
    // are looked up by.
    int a = 0, b = 0;
    const void* targetA = &a;
    const void* targetB = &b;
    float va = 0, vb = 0;
    auto ta = Tweens::To<float>([&] { return va; }, [&](const float& v) { va = v; }, 1.0f, 1.0f);
    ta->SetTarget(targetA);
    auto tb = Tweens::To<float>([&] { return vb; }, [&](const float& v) { vb = v; }, 1.0f, 1.0f);
    tb->SetTarget(targetB);
    auto seq = Tweens::CreateSequence();
    seq->Append(Tweens::To<float>([&] { return vb; }, [&](const float& v) { vb = v; }, 2.0f, 1.0f)->SetTarget(targetB));

    EXPECT_TRUE(TweenManager::Default().IsTweening(targetA));
    EXPECT_TRUE(TweenManager::Default().IsTweening(targetB)); // also through the sequence
    Step(0.5f);
    EXPECT_EQ(TweenManager::Default().Pause(targetA), 1);
    // A paused tween does not count as tweening, yet Play still finds it by its target.
    EXPECT_FALSE(TweenManager::Default().IsTweening(targetA));
    EXPECT_EQ(TweenManager::Default().Complete(targetB), 1); // the top-level one only
    EXPECT_FLOAT_EQ(vb, 1.0f);
    EXPECT_EQ(TweenManager::Default().Play(targetA), 1);
    EXPECT_EQ(TweenManager::Default().Kill(targetA), 1);
    EXPECT_FALSE(ta->IsActive());
    EXPECT_TRUE(seq->IsActive());
    // Only the sequence is left here: ta was killed and tb completed. Its child then writes 2 over
    // the 1 that tb left behind.
    EXPECT_EQ(TweenManager::Default().CompleteAll(), 1);
    EXPECT_FLOAT_EQ(vb, 2.0f);
    EXPECT_EQ(TweenManager::Default().Size(), 0u);
}

TEST_F(TweenTest, CompleteAllAlsoFinishesTheStepsItsCallbacksStart) {
    // A flip: squeeze to 0, then (on completion) widen back to 1.
    value = 1.0f;
    int faceShown = 0;
    // The returned pointer is dropped on purpose; the manager keeps a running tween alive by
    // itself.
    TweenValue(0.0f, 0.125f)->OnComplete([&] {
        ++faceShown;
        TweenValue(1.0f, 0.125f);
    });
    auto endless = TweenValue(5.0f, 1.0f)->SetLoops(-1, LoopType::Yoyo);
    Step(kFrame);
    // The squeeze is one and the widening started by its callback the second. The endless tween is
    // passed over and not counted.
    EXPECT_EQ(TweenManager::Default().CompleteAll(), 2);
    EXPECT_EQ(faceShown, 1);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(TweenManager::Default().AnyRunning());
    EXPECT_TRUE(endless->IsPlaying());
    // A callback chain without end is cut after a bounded number of rounds.
    std::function<void()> again;
    int chained = 0;
    // The function captures itself by reference, so every tween in the chain calls back into this
    // local variable, which has to outlive them.
    again = [&] {
        ++chained;
        TweenValue(0.0f, 1.0f)->OnComplete(again);
    };
    TweenValue(0.0f, 1.0f)->OnComplete(again);
    EXPECT_LE(TweenManager::Default().CompleteAll(), 16);
    EXPECT_LE(chained, 16);
    endless->Kill();
    // The cut chain leaves a tween behind whose callback refers to a local of this test, so it is
    // removed before that local goes away.
    TweenManager::Default().Clear();
}

TEST_F(TweenTest, CallbackOrderAndCallbacksThatCreateOrKillTweens) {
    std::vector<std::string> log;
    auto tween = TweenValue(1.0f, 0.1f);
    tween->OnStart([&] { log.push_back("start"); })
        ->OnStepComplete([&] { log.push_back("step"); })
        ->OnComplete([&] {
            log.push_back("complete");
            // A follow-up created from a callback joins the next frame, not this pass.
            TweenValue(2.0f, 0.1f)->OnStart([&] { log.push_back("next"); });
        })
        ->OnKill([&] { log.push_back("kill"); });
    // The frame is twice as long as the tween, so all four callbacks come in a single pass and
    // their order shows.
    Step(0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "step", "complete", "kill"}));
    Step(kFrame);
    EXPECT_EQ(log.back(), "next");

    // A tween killed by an earlier tween's callback in the same frame never runs again.
    float other = 0.0f;
    auto victim = Tweens::To<float>([&] { return other; }, [&](const float& v) { other = v; }, 1.0f, 1.0f);
    auto killer = Tweens::DelayedCall(0.0f, [&] { victim->Kill(); });
    (void)killer;
    // The zero-length call fires in this frame, with the victim at most half way. A second run
    // would take it to 1, so a value below 1 shows that it stopped.
    Step(0.5f);
    Step(0.5f);
    EXPECT_FALSE(victim->IsActive());
    EXPECT_LT(other, 1.0f);
}

TEST_F(TweenTest, CallbacksThatMoveTheirOwnTweenDoNotRunTwice) {
    int completions = 0;
    eng::ValueTweenPtr<float> tween = TweenValue(10.0f, 1.0f);
    tween->SetAutoKill(false)->OnUpdate([&] {
        // Complete is called from inside the update that is still running for this tween. When
        // control returns there, that update must not complete it a second time.
        if (value > 2.0f) tween->Complete();
    });
    tween->OnComplete([&] { ++completions; });
    Step(0.25f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    Step(1.0f);
    EXPECT_EQ(completions, 1);

    // A sequence rewound by its own callback stops that pass at once.
    value = 0.0f;
    int after = 0;
    auto seq = Tweens::CreateSequence();
    seq->SetAutoKill(false);
    seq->Append(TweenValue(1.0f, 0.1f));
    seq->AppendCallback([&] { seq->Rewind(); });
    // This callback sits at the same time as the rewinding one, 0.1 s, and the frame of 0.5 s
    // covers both. It would run if the pass went on after the rewind.
    seq->AppendCallback([&] { ++after; });
    Step(0.5f);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(seq->IsPlaying());
    EXPECT_FLOAT_EQ(value, 0.0f);
    // Neither is removed on completion, so both are killed while the locals their callbacks use
    // still exist.
    tween->Kill();
    seq->Kill();
}

TEST_F(TweenTest, SequenceRestartLoopsReplayCallbacksAndYoyoRewinds) {
    int calls = 0;
    auto seq = Tweens::CreateSequence();
    seq->Append(TweenValue(10.0f, 0.5f)->SetEase(Ease::Linear));
    seq->AppendCallback([&] { ++calls; });
    seq->SetLoops(3, LoopType::Restart);
    // One pass lasts 0.5 s. Two are complete after 1 s, and the remaining 0.25 s is half of the
    // third, so the child starts over from 0 and stands at 5.
    for (int i = 0; i < 5; ++i) Step(0.25f); // 1.25 s: third loop, half way
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    Step(1.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(value, 10.0f);

    // A yoyo sequence plays its children backwards on the way back.
    TweenManager::Default().Clear();
    value = 0.0f;
    float second = 0.0f;
    auto yoyo = Tweens::CreateSequence();
    yoyo->Append(TweenValue(10.0f, 0.5f)->SetEase(Ease::Linear))
        ->Append(Tweens::To<float>([&] { return second; }, [&](const float& v) { second = v; }, 1.0f, 0.5f)
                     ->SetEase(Ease::Linear))
        ->SetLoops(2, LoopType::Yoyo);
    struct Expect { float dt; float first; float second; };
    // The frames end at 0.75, 1.25, 1.75 and 2.25 s, and one pass takes 1 s. On the way back 1.25
    // mirrors to 0.75 and gives the same values again; 1.75 mirrors to 0.25, where the second
    // child is back at 0 and the first half undone. The last frame passes the end at 2 s.
    const Expect path[] = {{0.75f, 10.0f, 0.5f}, {0.5f, 10.0f, 0.5f}, {0.5f, 5.0f, 0.0f}, {0.5f, 0.0f, 0.0f}};
    for (const auto& e : path) {
        Step(e.dt);
        EXPECT_NEAR(value, e.first, 1e-3f);
        EXPECT_NEAR(second, e.second, 1e-3f);
    }
    EXPECT_FALSE(yoyo->IsActive());
}

TEST_F(TweenTest, ScaledAndUnscaledTime) {
    float scaled = 0.0f, unscaled = 0.0f;
    Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; })->SetEase(Ease::Linear);
    Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; })->SetEase(Ease::Linear)->SetUnscaled();
    // The first argument is the scaled frame length and the second the unscaled one. Half a second
    // passes on the second clock alone.
    TweenManager::Default().Update(0.0f, 0.5f); // game time stopped
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
}

TEST_F(TweenTest, IntAndRelativeValues) {
    std::vector<int> seen;
    Tweens::Int(0, 3, 0.3f, [&](int v) { seen.push_back(v); })->SetEase(Ease::Linear);
    // Three frames of 0.1 s should reach the end, but their float sum may fall just short of it;
    // the fourth settles that.
    Step(0.1f, 4);
    EXPECT_EQ(seen.back(), 3);
    value = 5.0f;
    // The given end counts from the value found at the start: 5 + 2 = 7.
    TweenValue(2.0f, 0.2f)->SetRelative();
    Step(0.3f);
    EXPECT_FLOAT_EQ(value, 7.0f);
}

TEST_F(TweenTest, PunchSwingsAndReturnsToRest) {
    value = 3.0f;
    auto punch = Tweens::Punch<float>([this] { return value; }, [this](const float& v) { value = v; }, 2.0f, 1.0f,
                                      0, 0.0f);
    punch->SetEase(Ease::Linear);
    // Vibrato 0, elasticity 0: one kick out over the first third, back to rest over the rest.
    EXPECT_NEAR(punch->FactorAt(1.0f / 3.0f), 1.0f, 1e-4f);
    // The way back takes two thirds of the time, so half of it is done here.
    EXPECT_NEAR(punch->FactorAt(2.0f / 3.0f), 0.5f, 1e-4f);
    Step(1.0f / 3.0f);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(value, 3.0f);

    // With vibrato the value swings to both sides and still ends at rest.
    value = 0.0f;
    auto shake = Tweens::Punch<float>([this] { return value; }, [this](const float& v) { value = v; }, 18.0f, 1.0f,
                                      10, 1.0f);
    float lowest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Step(kFrame);
        lowest = std::min(lowest, value);
    }
    // The value starts at 0 and the punch is positive, so going below -1 proves a swing to the
    // other side.
    EXPECT_LT(lowest, -1.0f);
    // Sixty frames of 1/60 s may add up to slightly less than 1 s, so one more step makes sure the
    // punch has ended.
    Step(0.1f);
    EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST_F(TweenTest, DeadTargetStopsTheWholeSequenceWithoutCallbacks) {
    bool alive = true;
    int completions = 0;
    auto child = TweenValue(10.0f, 0.5f);
    // The check is asked while the sequence runs, and a false answer from one child ends the whole
    // of it. The setter is not called again, and neither OnComplete nor OnKill runs, because what
    // they would touch may be gone too.
    child->SetAliveCheck([&] { return alive; });
    auto seq = Tweens::CreateSequence();
    seq->Append(child)->AppendCallback([&] { ++completions; })->OnComplete([&] { ++completions; });
    seq->OnKill([&] { ++completions; });
    Step(0.25f);
    const float before = value;
    alive = false;
    Step(1.0f);
    EXPECT_FLOAT_EQ(value, before);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, TargetDestroyedKillsTweensReachingIt) {
    int target = 0;
    auto seq = Tweens::CreateSequence();
    // The target is set on the child alone, so the manager has to look inside the sequence to find
    // it.
    seq->Append(TweenValue(1.0f, 1.0f)->SetTarget(&target));
    auto direct = TweenValue(2.0f, 1.0f)->SetTarget(&target);
    int completes = 0;
    seq->OnComplete([&] { ++completes; })->OnKill([&] { ++completes; });
    direct->OnKill([&] { ++completes; });
    // This comes before the first step, so the value has to stay at 0 throughout.
    TweenManager::Default().TargetDestroyed(&target);
    Step(2.0f);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_FALSE(direct->IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_FLOAT_EQ(value, 0.0f);
}

// Random timelines stepped with random frame lengths: every step ends on its end value and every
// callback runs exactly once per pass, whatever the frames skip over.
TEST_F(TweenTest, RandomSequencesAlwaysLandOnTheirEndsAndCallOnce) {
    // A fixed seed makes each run draw the same timelines, so a failing round can be repeated by
    // its number.
    eng::Random random(20261223);
    for (int round = 0; round < 200; ++round) {
        TweenManager::Default().Clear();
        const int children = random.Range(1, 7);
        std::vector<float> values(static_cast<std::size_t>(children), 0.0f);
        std::vector<int> childCompletions(static_cast<std::size_t>(children), 0);
        std::vector<int> childLoops(static_cast<std::size_t>(children), 1);
        std::vector<LoopType> childTypes(static_cast<std::size_t>(children), LoopType::Restart);
        int callbacks = 0, placedCallbacks = 0, seqCompletions = 0, seqSteps = 0;
        const int passes = random.Range(1, 3);
        auto seq = Tweens::CreateSequence();
        for (int i = 0; i < children; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // Some steps take no time at all. They begin and end at one instant and must still
            // write their end value and complete once per pass.
            const float duration = random.Chance(0.15f) ? 0.0f : random.Range(0.01f, 0.6f);
            auto leaf = Tweens::To<float>([&values, k] { return values[k]; },
                                          [&values, k](const float& v) { values[k] = v; }, 1.0f, duration);
            leaf->SetEase(static_cast<Ease>(random.Range(0, static_cast<int>(Ease::InOutBounce) + 1)));
            if (random.Chance(0.3f)) leaf->SetDelay(random.Range(0.0f, 0.3f));
            if (random.Chance(0.3f)) {
                childLoops[k] = random.Range(2, 4);
                childTypes[k] = random.Chance(0.5f) ? LoopType::Yoyo : LoopType::Restart;
                leaf->SetLoops(childLoops[k], childTypes[k]);
            }
            leaf->OnComplete([&childCompletions, k] { ++childCompletions[k]; });
            // The outer sequence may receive a wrapper around the leaf, but the values and counts
            // checked at the end are those of the leaf.
            eng::TweenPtr child = leaf;
            if (random.Chance(0.25f)) {
                // Nested inside a sequence of its own, after a pause.
                auto inner = std::make_shared<eng::Sequence>();
                inner->AppendInterval(random.Range(0.0f, 0.2f));
                inner->Append(leaf);
                child = inner;
            }
            switch (random.Range(0, 4)) {
            case 0: seq->Append(child); break;
            case 1: seq->Join(child); break;
            case 2: seq->Insert(random.Range(0.0f, 1.0f), child); break;
            default:
                seq->AppendInterval(random.Range(0.0f, 0.2f));
                seq->Append(child);
                break;
            }
            if (random.Chance(0.4f)) {
                ++placedCallbacks;
                // The time is drawn from the length reached so far, so the callback falls among
                // the steps already placed while later ones may still extend the sequence.
                seq->InsertCallback(random.Range(0.0f, seq->Duration()), [&callbacks] { ++callbacks; });
            }
        }
        seq->SetLoops(passes, LoopType::Restart);
        seq->OnStepComplete([&] { ++seqSteps; })->OnComplete([&] { ++seqCompletions; });
        const float full = seq->FullDuration();
        // A value of -1 matches no frame, so those rounds run to the end by frames alone.
        const int completeAt = random.Chance(0.3f) ? random.Range(0, 40) : -1;
        // The frame limit turns a sequence that does not end into a failed assertion after the
        // loop instead of a hang.
        for (int frame = 0; frame < 10000 && seq->IsActive(); ++frame) {
            if (frame == completeAt) {
                seq->Complete(); // jumps over the rest, callbacks included
                continue;
            }
            // Mostly short frames, with a long one now and then that can jump over several steps
            // or the boundary between two passes.
            const float dt = random.Chance(0.1f) ? random.Range(0.2f, 1.5f) : random.Range(0.0f, 0.05f);
            Step(dt);
        }
        SCOPED_TRACE(testing::Message() << "round " << round << ", length " << full);
        ASSERT_FALSE(seq->IsActive());
        EXPECT_EQ(seqCompletions, 1);
        EXPECT_EQ(seqSteps, passes);
        // Holds for completed rounds as well: Complete must run the callbacks of the passes it
        // jumps over.
        EXPECT_EQ(callbacks, placedCallbacks * passes);
        for (std::size_t k = 0; k < values.size(); ++k) {
            // An even number of yoyo loops brings a child back to 0. Two loops go 0, 1, 0, while
            // three end on 1.
            const bool backAtStart = childTypes[k] == LoopType::Yoyo && childLoops[k] % 2 == 0;
            EXPECT_FLOAT_EQ(values[k], backAtStart ? 0.0f : 1.0f) << "child " << k;
            EXPECT_EQ(childCompletions[k], passes) << "child " << k;
        }
    }
}

} // namespace
