#pragma once
// Timed sequences as C++20 coroutines.
//
//   eng::Routine Blink(eng::Ref<eng::GameObject> target) {
//       for (int i = 0; i < 3; ++i) {
//           if (!target) co_return;
//           target->SetActive(!target->ActiveSelf());
//           co_await eng::WaitSeconds(0.2f);
//       }
//   }
//   component->StartRoutine(Blink(go));
//
// A started routine runs at once, inside StartRoutine, up to its first wait; then the scheduler
// (FramePhase::Routines, after Update) resumes it once per frame when its wait is over. Waits:
//   co_await eng::NextFrame();                 the next frame
//   co_await eng::EndOfFrame();                the end of this frame (after LateUpdate and the
//                                              destroy flush)
//   co_await eng::WaitSeconds(s);              s seconds of scaled time (at least one frame)
//   co_await eng::WaitRealSeconds(s);          s seconds of unscaled time (at least one frame)
//   co_await eng::WaitUntil(condition);        checked once per frame, from the next frame on
//   co_await eng::WaitWhile(condition);
//   co_await SubRoutine(...);                  runs it nested; stopping this routine stops it too
//   co_await handle;                           until another started routine has finished
// Use free functions or member functions with by-value parameters: a coroutine lambda's captures
// live in the lambda object, which is usually gone by the first resume.
// An exception escaping a routine is logged and ends that routine only.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::suspend_always;
} // namespace eng::coro
#else
// Older libc++ (emscripten's) has the coroutine types under std::experimental only.
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace eng::coro
#endif
#include <functional>
#include <memory>

namespace eng {

class Component;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool IsValid() const { return static_cast<bool>(m_handle); }
    // Hands the coroutine over (to the scheduler).
    Handle Release() {
        Handle h = m_handle;
        m_handle = nullptr;
        return h;
    }

    struct NestedAwaiter;
    NestedAwaiter operator co_await() &&;

private:
    explicit Routine(Handle h) : m_handle(h) {}
    Handle m_handle;
};

struct Routine::NestedAwaiter {
    Routine routine;
    std::shared_ptr<RoutineState> child;
    bool await_ready() const noexcept { return !routine.IsValid(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
};
inline Routine::NestedAwaiter Routine::operator co_await() && { return NestedAwaiter{std::move(*this), nullptr}; }

// Refers to a started routine without owning it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : m_state(std::move(state)) {}
    bool IsRunning() const;
    const std::weak_ptr<RoutineState>& State() const { return m_state; }

    struct Awaiter {
        std::weak_ptr<RoutineState> target;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{m_state}; }

private:
    std::weak_ptr<RoutineState> m_state;
};

// Awaitables. Each suspends the routine and tells the scheduler when it may go on.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitWhile {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

} // namespace eng
