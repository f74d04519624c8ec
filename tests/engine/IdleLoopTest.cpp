// The desktop loop sleeps while nothing moves: what counts as moving (Activity), and the real
// loop in a window (SDL's display-less driver) stepping far fewer frames idle than busy, with
// its clock still keeping to the wall clock.
#include "engine/core/Activity.h"
#include "engine/core/Application.h"
#include "engine/core/BusyRegistry.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/platform/Platform.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>

namespace {

using eng::Activity;
using eng::Application;
using eng::FrameDue;
using eng::GameObject;

class Idle : public ::testing::Test {
public: // the cases below are lambdas that start and stop what they test on the fixture
    void SetUp() override {
        app.Scenes().CreateScene("Test");
        holder = GameObject::Create("Holder");
        for (int i = 0; i < 3; ++i) app.Step();
    }
    FrameDue Due() { return Activity::NextFrameDue(app); }
    Application app;
    GameObject* holder = nullptr;
};

eng::Routine Tick(float seconds) {
    for (;;) co_await eng::WaitSeconds(seconds);
}
eng::Routine Poll() {
    for (;;) co_await eng::WaitUntil([] { return false; });
}
eng::Routine Nested() { co_await Tick(2.0f); }
eng::Routine QuitAfter(Application* app, float seconds) {
    co_await eng::WaitRealSeconds(seconds);
    app->Quit();
}

struct Quiet : eng::Component {};

// What keeps the loop awake now, and what lets it sleep until a time.
TEST_F(Idle, WhatIsDueAndWhen) {
    EXPECT_EQ(Due().seconds, FrameDue::kNever) << "an empty scene sleeps until input";

    const struct {
        const char* name;
        std::function<std::function<void()>(Idle&)> start; // returns how to stop it
    } awake[] = {
        {"tween", [](Idle& t) {
             auto tween = eng::Tweens::MoveLocal(t.holder->Transform(), {10, 0, 0}, 1.0f);
             return std::function<void()>([tween] { tween->Kill(); });
         }},
        {"endless tween", [](Idle& t) {
             auto tween = eng::Tweens::MoveLocal(t.holder->Transform(), {10, 0, 0}, 1.0f)->SetLoops(-1);
             return std::function<void()>([tween] { tween->Kill(); });
         }},
        {"routine polling", [](Idle& t) {
             auto h = t.app.Service<eng::RoutineScheduler>().Start(Poll());
             return std::function<void()>([&t, h] { t.app.Service<eng::RoutineScheduler>().Stop(h); });
         }},
        {"pointer held", [](Idle& t) {
             eng::InputEvent down;
             down.type = eng::InputEventType::PointerDown;
             t.app.GetInput().Push(down);
             t.app.Step();
             return std::function<void()>([&t] {
                 eng::InputEvent up;
                 up.type = eng::InputEventType::PointerUp;
                 t.app.GetInput().Push(up);
                 t.app.Step(); // the release is this frame's input
             });
         }},
        {"particles", [](Idle& t) {
             auto* fx = GameObject::Create("Fx", t.holder)->AddComponent<eng::ParticleEmitter>();
             t.app.Step();
             fx->Play();
             return std::function<void()>([fx] { fx->Clear(); });
         }},
        {"a component still to start", [](Idle& t) {
             GameObject::Create("Late", t.holder)->AddComponent<Quiet>();
             return std::function<void()>([&t] { t.app.Step(); });
         }},
        {"a wake check", [](Idle& t) {
             auto id = eng::BusyRegistry::Of(t.app).AddWake("search", [] { return true; });
             EXPECT_FALSE(eng::BusyRegistry::Of(t.app).AnyBusy()) << "a settle does not wait for it";
             return std::function<void()>([&t, id] { eng::BusyRegistry::Of(t.app).Remove(id); });
         }},
    };
    for (const auto& c : awake) {
        auto stop = c.start(*this);
        EXPECT_EQ(Due().seconds, 0.0) << c.name;
        stop();
        app.Step();
        EXPECT_EQ(Due().seconds, FrameDue::kNever) << c.name << " stopped (" << Due().reason << ")";
    }

    app.RequestWake(); // from a worker: one frame, then sleep again
    EXPECT_EQ(Due().seconds, 0.0);
    EXPECT_EQ(Due().seconds, FrameDue::kNever);
}

TEST_F(Idle, ATimedRoutineWakesTheLoopAtItsTime) {
    auto& routines = app.Service<eng::RoutineScheduler>();
    auto clock = routines.Start(Tick(1.0f));
    EXPECT_NEAR(Due().seconds, 1.0, 1e-6);
    for (int i = 0; i < 15; ++i) app.Step();
    EXPECT_NEAR(Due().seconds, 0.75, 1e-3);
    app.GetTime().SetTimeScale(0.5f); // scaled waits take longer in real time
    EXPECT_NEAR(Due().seconds, 1.5, 2e-3);
    app.GetTime().SetTimeScale(1.0f);
    auto nested = routines.Start(Nested());
    EXPECT_NEAR(Due().seconds, 0.75, 1e-3) << "the earliest wait counts; a nested one counts by its child";
    app.StepIdle(0.75); // the time slept, in one frame: the second has come and gone
    EXPECT_NEAR(app.GetTime().UnscaledTime(), 1.0 + 3.0 / 60.0, 1e-3);
    EXPECT_NEAR(Due().seconds, 1.0, 1e-3) << "the next second";
    app.Step();
    EXPECT_NEAR(Due().seconds, 1.0 - 1.0 / 60.0, 1e-3);
    routines.Stop(clock);
    routines.Stop(nested);
    EXPECT_EQ(Due().seconds, FrameDue::kNever);
}

// The real loop in a window for half a second of wall time: idle it steps a handful of frames
// (the wakes of its longest sleep), busy it steps every sixtieth; either way the game's clock
// follows the wall clock, so a timed routine ends the run on time.
TEST(IdleLoop, AWindowWithNothingLiveSleepsAndOneWithATweenDoesNot) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (const bool busy : {false, true}) {
        Application app;
        app.Scenes().CreateScene("Test");
        eng::PlatformOptions options;
        options.width = 200;
        options.height = 300;
        options.preferHardware = false;
        auto platform = eng::Platform::Create(app, options);
        ASSERT_TRUE(platform);
        GameObject* go = GameObject::Create("Spinner");
        go->Transform()->SetSizeDelta({50, 50});
        go->AddComponent<eng::Image>()->SetColor(eng::Color::White());
        if (busy) eng::Tweens::RotateZ(go->Transform(), 360.0f, 1.0f)->SetLoops(-1);
        int steps = 0, drawn = 0;
        app.Systems().Add(eng::FramePhase::Update, "count", [&steps](Application&) { ++steps; });
        app.Service<eng::RoutineScheduler>().Start(QuitAfter(&app, 0.5f));
        const auto start = std::chrono::steady_clock::now();
        platform->Run([&drawn] { ++drawn; });
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(wall, 0.45) << busy;
        EXPECT_LT(wall, 3.0) << busy << ": the timed routine should end the run";
        if (busy) {
            EXPECT_GE(steps, 20) << "a live tween is stepped every frame";
            EXPECT_GE(drawn, 10) << "and drawn (a slow machine may run two steps a drawing)";
        } else {
            EXPECT_LE(steps, 12) << "nothing live: the loop sleeps";
            EXPECT_LE(drawn, 3);
        }
        app.Shutdown();
    }
}

} // namespace
