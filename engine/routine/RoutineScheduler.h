#pragma once
// Runs the routines of one application (a service: app.Service<RoutineScheduler>()).
// Components start theirs with Component::StartRoutine; code without an owner may start one here.
#include "engine/routine/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Application;

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::weak_ptr<const int> ownerToken;
    bool hasOwner = false;
    std::function<bool()> ready; // set by the current wait; empty while waiting on a nested routine
    std::shared_ptr<RoutineState> waiter; // the routine awaiting this one as nested
    std::shared_ptr<RoutineState> nested; // the nested routine this one awaits
    std::uint64_t frameAtWait = 0;
    bool atEndOfFrame = false; // waiting for this frame's end rather than a condition
    // The kind of the current wait, for the desktop loop's idle sleep: one checked every frame,
    // one that ends at `wakeAt` on the scaled (or unscaled) clock, or one on another routine.
    enum class WaitKind { EveryFrame, Timed, Join };
    WaitKind waitKind = WaitKind::EveryFrame;
    double wakeAt = 0.0;
    bool wakeUnscaled = false;
    bool running = false;
    bool done = false;
    bool stopRequested = false;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(Application& app);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine now up to its first wait. `owner` may be nullptr.
    RoutineHandle Start(Routine routine, Component* owner = nullptr);
    std::shared_ptr<RoutineState> StartState(Routine routine, Component* owner);
    void Stop(const RoutineHandle& handle);
    void StopAll(Component* owner);
    void StopEverything();
    // Resumes the routines whose wait is over (the frame system).
    void Tick();
    // Resumes the routines waiting for the end of the frame.
    void TickEndOfFrame();
    std::size_t RunningCount() const;
    std::size_t RunningCount(const Component* owner) const;
    // Seconds of real time until a routine has to be resumed: 0 when one waits frame by frame
    // (or its wait is over), the time to the earliest timed wait, or infinity when none waits.
    double SecondsUntilDue() const;

    // The state of the routine being executed right now (for the awaiters).
    static RoutineState* StateOf(Routine::Handle h) { return h.promise().state; }
    Application& App() { return m_app; }

private:
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(const std::shared_ptr<RoutineState>& state);
    void StopState(const std::shared_ptr<RoutineState>& state);

    Application& m_app;
    std::uint64_t m_systemId = 0;
    std::uint64_t m_endSystemId = 0;
    std::vector<std::shared_ptr<RoutineState>> m_states;
};

} // namespace eng
