/*
 * Starts coroutines on components, steps the application frame by frame and compares a shared log
 * to pin down when each kind of wait resumes. A routine runs at once to its first wait and goes on
 * in later steps, or after LateUpdate for an end-of-frame wait. It belongs to the component that
 * started it, so deactivating or destroying that owner ends it.
 */
#include "engine/core/Application.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// The coroutine keeps only the pointer across its waits, so the log has to live as long as the
// routine may run.
eng::Routine Steps(Log* log) {
    log->push_back("a");
    co_await eng::NextFrame();
    log->push_back("b");
    co_await eng::NextFrame();
    log->push_back("c");
}

eng::Routine Timed(Log* log, float seconds, bool real) {
    if (real)
        co_await eng::WaitRealSeconds(seconds);
    else
        co_await eng::WaitSeconds(seconds);
    log->push_back("done");
}

eng::Routine Inner(Log* log) {
    log->push_back("inner-start");
    co_await eng::NextFrame();
    log->push_back("inner-end");
}

eng::Routine Outer(Log* log) {
    log->push_back("outer-start");
    // Inner runs at once to its own first wait, and Outer goes on in the same frame in which Inner
    // ends, with no frame lost between them.
    co_await Inner(log);
    log->push_back("outer-end");
}

eng::Routine Until(Log* log, const bool* flag) {
    // The flag is read through a pointer so that each check sees its current value, not the one at
    // the start.
    co_await eng::WaitUntil([flag] { return *flag; });
    log->push_back("flag");
}

eng::Routine Throws(Log* log) {
    log->push_back("before");
    co_await eng::NextFrame();
    throw std::runtime_error("boom");
}

struct Owner : eng::Component {};

class RoutineTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the application has to come before the
    // object created in it.
    eng::Application app;
    Log log;
    eng::GameObject* go = eng::GameObject::Create("Owner");
    Owner* owner = go->AddComponent<Owner>();
};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOncePerFrame) {
    auto handle = owner->StartRoutine(Steps(&log));
    EXPECT_EQ(log, (Log{"a"})); // before any frame
    EXPECT_TRUE(handle.IsRunning());
    app.Step();
    EXPECT_EQ(log, (Log{"a", "b"}));
    app.Step();
    EXPECT_EQ(log, (Log{"a", "b", "c"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, StartedDuringAFrameWaitsForTheNextOne) {
    app.Step();
    struct Starter : eng::Component {
        Log* log = nullptr;
        bool started = false;
        void Update() override {
            if (!started) StartRoutine(Steps(log));
            started = true;
        }
    };
    auto* s = go->AddComponent<Starter>();
    s->log = &log;
    app.Step(); // Start + Update start it: "a" now, "b" only next frame
    EXPECT_EQ(log, (Log{"a"}));
    app.Step();
    EXPECT_EQ(log, (Log{"a", "b"}));
}

TEST_F(RoutineTest, WaitsForScaledOrRealSeconds) {
    // Sixty default steps make one real second. At half speed each step adds only half as much
    // scaled time, so the scaled wait needs 120 steps.
    app.GetTime().SetTimeScale(0.5f);
    owner->StartRoutine(Timed(&log, 1.0f, false));
    owner->StartRoutine(Timed(&log, 1.0f, true));
    for (int i = 0; i < 59; ++i) app.Step();
    EXPECT_TRUE(log.empty());
    app.Step(); // one real second
    EXPECT_EQ(log.size(), 1u);
    for (int i = 0; i < 59; ++i) app.Step();
    EXPECT_EQ(log.size(), 1u);
    app.Step(); // one scaled second
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(RoutineTest, NestedRoutineAndConditionWaits) {
    owner->StartRoutine(Outer(&log));
    EXPECT_EQ(log, (Log{"outer-start", "inner-start"}));
    app.Step();
    EXPECT_EQ(log, (Log{"outer-start", "inner-start", "inner-end", "outer-end"}));

    log.clear();
    // The flag is true at the start and cleared before the first step, which shows that the early
    // value is neither acted on nor remembered.
    bool flag = true;
    owner->StartRoutine(Until(&log, &flag));
    EXPECT_TRUE(log.empty()); // a condition is first checked on the next frame
    flag = false;
    app.Step();
    EXPECT_TRUE(log.empty());
    flag = true;
    app.Step();
    EXPECT_EQ(log, (Log{"flag"}));
}

TEST_F(RoutineTest, StopsWhenTheOwnerIsDeactivatedDestroyedOrAsked) {
    auto& scheduler = app.Service<eng::RoutineScheduler>();
    owner->StartRoutine(Steps(&log));
    // Deactivating ends the routine for good rather than pausing it: "b" is not logged and the
    // owner's count drops to zero.
    go->SetActive(false);
    app.Step();
    EXPECT_EQ(log, (Log{"a"}));
    EXPECT_EQ(scheduler.RunningCount(owner), 0u);

    go->SetActive(true);
    log.clear();
    owner->StartRoutine(Steps(&log));
    owner->StartRoutine(Outer(&log));
    // Stopping reaches the nested routine too, so "inner-end" never appears.
    owner->StopAllRoutines();
    app.Step();
    EXPECT_EQ(log, (Log{"a", "outer-start", "inner-start"}));
    EXPECT_EQ(scheduler.RunningCount(), 0u);

    log.clear();
    owner->StartRoutine(Steps(&log));
    // The object lasts until the end of the next step, yet its routine gets no further turn in
    // that step.
    eng::Object::Destroy(go);
    app.Step();
    app.Step();
    EXPECT_EQ(log, (Log{"a"}));

    auto* inactive = eng::GameObject::Create("Inactive");
    auto* lazy = inactive->AddComponent<Owner>();
    inactive->SetActive(false);
    // Starting on an inactive owner still returns a handle, but one that is not running.
    EXPECT_FALSE(lazy->StartRoutine(Steps(&log)).IsRunning());
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    // The throwing routine is started first, so its failure comes up while the other still has
    // steps to run. The exception does not leave app.Step().
    owner->StartRoutine(Throws(&log));
    owner->StartRoutine(Steps(&log));
    app.Step();
    app.Step();
    EXPECT_EQ(log, (Log{"before", "a", "b", "c"}));
}

} // namespace

namespace {

eng::Routine EndOfFrameTwice(Log* log) {
    co_await eng::EndOfFrame();
    log->push_back("end1");
    co_await eng::EndOfFrame();
    log->push_back("end2");
}

struct LateLogger : eng::Component {
    Log* log = nullptr;
    void LateUpdate() override { log->push_back("late"); }
};

TEST(RoutineEndOfFrameTest, ResumesAfterLateUpdateOfTheSameFrame) {
    Log log;
    eng::Application app;
    auto* go = eng::GameObject::Create("Owner");
    go->AddComponent<LateLogger>()->log = &log;
    go->GetComponent<LateLogger>()->StartRoutine(EndOfFrameTwice(&log));
    app.Step();
    // The second wait begins at the end of this frame and is not met by it, so "end2" has to wait
    // for the next frame.
    EXPECT_EQ(log, (Log{"late", "end1"}));
    app.Step();
    EXPECT_EQ(log, (Log{"late", "end1", "late", "end2"}));
}

} // namespace
