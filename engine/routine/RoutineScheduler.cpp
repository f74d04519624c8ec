/*
 * Drives coroutines frame by frame and ties their lives to their owning components. StartState
 * wraps a coroutine in a shared RoutineState and runs it to its first wait; the awaiters find that
 * state through the promise and record in it what they wait for. Tick and TickEndOfFrame read this
 * back and call Resume, and Finish destroys the coroutine and wakes a parent that awaited it as
 * nested. Nothing here locks, so all calls belong on one thread.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace eng {

// --- Routine ------------------------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrows the exception in flight so the handlers below can sort it by type. The
        // coroutine then reaches its final suspend, and Resume sees it as done and finishes it.
        throw;
    } catch (const std::exception& e) {
        Log::Error("A routine stopped on an exception: {}", e.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    // Only a coroutine that was never handed over is destroyed here; Release leaves the handle
    // null, and from then on Finish does the destroying.
    if (m_handle) m_handle.destroy();
}

// Starts the child at once under the parent's owner. The child's waiter is set only after it has
// suspended, so a child that ends during its first run cannot resume the parent; returning false
// does that instead. With `ready` empty, Tick passes the parent by until the child's Finish
// resumes it.
bool Routine::NestedAwaiter::await_suspend(Handle parent) {
    RoutineScheduler& scheduler = Application::Get().Service<RoutineScheduler>();
    RoutineState* parentState = RoutineScheduler::StateOf(parent);
    child = scheduler.StartState(std::move(routine), parentState ? parentState->owner : nullptr);
    if (!child || child->done || !parentState) return false; // finished at once: go straight on
    parentState->ready = nullptr;
    parentState->waitKind = RoutineState::WaitKind::Join;
    parentState->nested = child;
    child->waiter = parentState->shared_from_this();
    return true;
}

bool RoutineHandle::IsRunning() const {
    auto state = m_state.lock();
    return state && !state->done;
}

bool RoutineHandle::Awaiter::await_ready() const noexcept {
    auto state = target.lock();
    return !state || state->done;
}

// Unlike a nested wait, this one is polled by Tick. The weak reference does not keep the target
// alive, and a target that is gone counts as finished.
void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) const {
    std::weak_ptr<RoutineState> weak = target;
    RoutineScheduler::StateOf(h)->waitKind = RoutineState::WaitKind::Join;
    RoutineScheduler::StateOf(h)->ready = [weak] {
        auto state = weak.lock();
        return !state || state->done;
    };
}

void NextFrame::await_suspend(Routine::Handle h) const {
    const Time& time = Application::Get().GetTime();
    const std::uint64_t frame = time.FrameCount();
    // A wait begun in frame 10 is over when the count reads 11, so a Tick later in frame 10 does
    // not resume it.
    RoutineScheduler::StateOf(h)->ready = [&time, frame] { return time.FrameCount() > frame; };
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    RoutineState* state = RoutineScheduler::StateOf(h);
    // An empty `ready` keeps Tick away; only TickEndOfFrame looks at the flag.
    state->ready = nullptr;
    state->atEndOfFrame = true;
}

namespace {
// Steps of 1/60 add up with rounding error; a microsecond of slack keeps "1 second" at 60 frames.
constexpr double kSlack = 1e-6;
}

// Begun at 5.0 with 2 seconds, this is due at 7.0. The frame test makes a zero or negative wait
// last until the next frame too. wakeAt repeats the deadline for SecondsUntilDue, which cannot
// read it out of the lambda.
void WaitSeconds::await_suspend(Routine::Handle h) const {
    const Time& time = Application::Get().GetTime();
    const std::uint64_t frame = time.FrameCount();
    const double deadline = time.TimeSinceStart() + seconds;
    RoutineState* state = RoutineScheduler::StateOf(h);
    state->waitKind = RoutineState::WaitKind::Timed;
    state->wakeAt = deadline;
    state->wakeUnscaled = false;
    state->ready = [&time, frame, deadline] {
        return time.FrameCount() > frame && time.TimeSinceStart() + kSlack >= deadline;
    };
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    const Time& time = Application::Get().GetTime();
    const std::uint64_t frame = time.FrameCount();
    const double deadline = time.UnscaledTime() + seconds;
    RoutineState* state = RoutineScheduler::StateOf(h);
    state->waitKind = RoutineState::WaitKind::Timed;
    state->wakeAt = deadline;
    state->wakeUnscaled = true;
    state->ready = [&time, frame, deadline] {
        return time.FrameCount() > frame && time.UnscaledTime() + kSlack >= deadline;
    };
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    const Time& time = Application::Get().GetTime();
    const std::uint64_t frame = time.FrameCount();
    // The condition is copied into the state and is not called in the frame the wait began. An
    // empty function counts as met, here and in WaitWhile, so it cannot hang the routine.
    RoutineScheduler::StateOf(h)->ready = [&time, frame, condition = condition] {
        return time.FrameCount() > frame && (!condition || condition());
    };
}

void WaitWhile::await_suspend(Routine::Handle h) const {
    const Time& time = Application::Get().GetTime();
    const std::uint64_t frame = time.FrameCount();
    RoutineScheduler::StateOf(h)->ready = [&time, frame, condition = condition] {
        return time.FrameCount() > frame && (!condition || !condition());
    };
}

// --- Component's routine methods -------------------------------------------------------------------

RoutineHandle Component::StartRoutine(Routine routine) {
    return Application::Get().Service<RoutineScheduler>().Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (Application* app = Application::Current())
        if (auto* scheduler = app->FindService<RoutineScheduler>()) scheduler->Stop(handle);
}

void Component::StopAllRoutines() {
    if (Application* app = Application::Current())
        if (auto* scheduler = app->FindService<RoutineScheduler>()) scheduler->StopAll(this);
    m_hasRoutines = false;
}

// --- RoutineScheduler ---------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler(Application& app) : m_app(app) {
    m_systemId = app.Systems().Add(FramePhase::Routines, "routines", [this](Application&) { Tick(); });
    // First among the end-of-frame systems, so what they save sees the routines' last changes.
    m_endSystemId =
        app.Systems().Add(FramePhase::EndOfFrame, "routines-end-of-frame", [this](Application&) { TickEndOfFrame(); }, -1000);
}

RoutineScheduler::~RoutineScheduler() {
    // Both callbacks capture `this`, so they are removed before the routines are torn down.
    m_app.Systems().Remove(m_systemId);
    m_app.Systems().Remove(m_endSystemId);
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    return RoutineHandle(StartState(std::move(routine), owner));
}

// Returns nullptr for an empty routine or an owner that cannot run one; the by-value `routine`
// then destroys its coroutine unrun. The promise must point at the state before Resume, because
// the first wait already looks it up there.
std::shared_ptr<RoutineState> RoutineScheduler::StartState(Routine routine, Component* owner) {
    if (!routine.IsValid()) return nullptr;
    if (owner) {
        GameObject* go = owner->GetGameObject();
        if (!go || !go->ActiveInHierarchy() || owner->IsDestroying()) {
            Log::Warning("Routine not started: '{}' is inactive or destroyed", go ? go->Path() : std::string("?"));
            return nullptr;
        }
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->handle.promise().state = state.get();
    if (owner) {
        state->owner = owner;
        // The token expires with the component, which lets the ticks detect a dead owner without
        // touching the raw pointer.
        state->ownerToken = owner->LifeToken();
        state->hasOwner = true;
        owner->m_hasRoutines = true;
    }
    m_states.push_back(state);
    Resume(state);
    return state;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->done || state->running || !state->handle) return;
    // The old wait is cleared before resuming, since the next awaiter writes its own during
    // resume(). While `running` is set, a stop is only noted in stopRequested, because a coroutine
    // must not be destroyed while it executes; the last line here carries it out.
    state->ready = nullptr;
    state->atEndOfFrame = false;
    state->waitKind = RoutineState::WaitKind::EveryFrame; // until the next wait says otherwise
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->handle.done() || state->stopRequested) Finish(state);
}

// `done` is set and the handle cleared before destroy(), so destructors of the coroutine's locals
// that call back into the scheduler find this routine already over. The nested child loses its
// waiter first, or its end would try to resume this one.
void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
    if (state->done) return;
    state->done = true;
    if (state->nested) {
        auto nested = std::move(state->nested);
        nested->waiter = nullptr;
        StopState(nested);
    }
    if (state->handle) {
        Routine::Handle h = state->handle;
        state->handle = nullptr;
        h.destroy();
    }
    auto waiter = std::move(state->waiter);
    if (waiter && !waiter->done && !waiter->stopRequested) {
        waiter->nested = nullptr;
        Resume(waiter); // a nested routine's end lets its parent go on in the same frame
    }
}

// Stops the innermost routine first: if A awaits B and B awaits C, and none is running, C is
// destroyed, then B, then A.
void RoutineScheduler::StopState(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->done) return;
    state->stopRequested = true;
    if (state->nested) {
        auto nested = std::move(state->nested);
        nested->waiter = nullptr;
        StopState(nested);
    }
    if (!state->running) Finish(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) { StopState(handle.State().lock()); }

void RoutineScheduler::StopAll(Component* owner) {
    // The count is fixed up front, so routines started by destructors during the stopping are left
    // alone. A null owner matches the routines started without one.
    const std::size_t count = m_states.size();
    for (std::size_t i = 0; i < count && i < m_states.size(); ++i) {
        auto state = m_states[i];
        if (state->owner == owner && !state->done) StopState(state);
    }
}

void RoutineScheduler::StopEverything() {
    // The size is read again each round, so routines started while others are being stopped are
    // caught as well. Clearing the waiter keeps a stopped child from resuming its parent.
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        auto state = m_states[i];
        state->waiter = nullptr;
        StopState(state);
    }
    m_states.clear();
}

void RoutineScheduler::Tick() {
    // Routines started during the pass have already run to their first wait and are first looked
    // at in the next Tick. Resuming may grow m_states, hence the index and the copied pointer;
    // finished ones are erased only after the loop so the indices hold.
    const std::size_t count = m_states.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> state = m_states[i];
        if (state->done || state->running) continue;
        // An owner marked for destruction this frame gets no more steps.
        if (state->hasOwner && (state->ownerToken.expired() || state->owner->IsDestroying() ||
                                state->owner->GetGameObject()->IsDestroying())) {
            StopState(state);
            continue;
        }
        if (state->ready && state->ready()) Resume(state);
    }
    std::erase_if(m_states, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

void RoutineScheduler::TickEndOfFrame() {
    const std::size_t count = m_states.size();
    // Each index is visited once, so a routine that awaits EndOfFrame again when resumed here goes
    // on at the end of the next frame.
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> state = m_states[i];
        if (state->done || state->running || !state->atEndOfFrame) continue;
        if (state->hasOwner && state->ownerToken.expired()) {
            StopState(state);
            continue;
        }
        Resume(state);
    }
    std::erase_if(m_states, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

std::size_t RoutineScheduler::RunningCount() const {
    // Finished routines stay listed until a tick erases them, so the flag decides. A parent and
    // the nested routine it awaits count as two.
    return static_cast<std::size_t>(std::count_if(m_states.begin(), m_states.end(), [](const auto& s) { return !s->done; }));
}

std::size_t RoutineScheduler::RunningCount(const Component* owner) const {
    return static_cast<std::size_t>(
        std::count_if(m_states.begin(), m_states.end(), [owner](const auto& s) { return !s->done && s->owner == owner; }));
}

double RoutineScheduler::SecondsUntilDue() const {
    const Time& time = m_app.GetTime();
    double due = std::numeric_limits<double>::infinity();
    for (const auto& state : m_states) {
        if (state->done || state->running) continue;
        switch (state->waitKind) {
        case RoutineState::WaitKind::EveryFrame: return 0.0;
        case RoutineState::WaitKind::Join:
            // A nested wait goes on when its child ends (the child is listed itself); a wait on
            // another routine is looked at every frame once that routine is over.
            if (state->ready && state->ready()) return 0.0;
            break;
        case RoutineState::WaitKind::Timed: {
            double left = state->wakeAt - (state->wakeUnscaled ? time.UnscaledTime() : time.TimeSinceStart());
            if (!state->wakeUnscaled) {
                if (time.TimeScale() <= 0.0f) break; // scaled time stands still: no wake from it
                // Turns scaled seconds into real ones: 2 seconds left at a time scale of 0.5 take
                // 4. An overdue wait is raised to 0 below.
                left /= time.TimeScale();
            }
            due = std::min(due, std::max(0.0, left));
            break;
        }
        }
    }
    return due;
}

} // namespace eng
