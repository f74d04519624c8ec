#pragma once
// One running game: its clock, scenes, input, screen, frame systems and services.
// Step(dt) runs one whole frame except drawing. The desktop loop calls Advance with the real
// elapsed time (fixed 1/60 steps with a catch-up cap); tests and the headless runner call Step
// with 1/60 directly. Nothing here is global except Current(), the application most recently
// created and still alive, which scene code uses to find its world.
#include "engine/core/FrameSystems.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <vector>

namespace eng {

class Application {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;

    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Current();
    // Current(), which must exist (logs and aborts otherwise: a scene call without a world).
    static Application& Get();

    Time& GetTime() { return m_time; }
    SceneManager& Scenes() { return *m_scenes; }
    FrameSystems& Systems() { return m_systems; }
    Input& GetInput() { return m_input; }
    Screen& GetScreen() { return m_screen; }
    // The application's random numbers (seed it for a repeatable run).
    Random& GetRandom() { return m_random; }

    // One frame of `deltaSeconds` (unscaled).
    void Step(float deltaSeconds = kFixedStep);
    // The real loop: adds `elapsedSeconds` of wall time and runs the fixed steps that are due, at
    // most MaxCatchUpSteps of them (time beyond that is dropped, so a stall does not snowball).
    // Returns the number of steps run.
    int Advance(double elapsedSeconds);
    void SetMaxCatchUpSteps(int steps) { m_maxCatchUp = steps < 1 ? 1 : steps; }
    // After the desktop loop slept `sleptSeconds` with nothing moving: one frame of that length
    // (at most MaxIdleStep, as a stall drops time), so clocks and timed waits keep to the wall
    // clock, and the next Advance steps at once for whatever woke the loop.
    void StepIdle(double sleptSeconds);
    static constexpr double kMaxIdleStep = 1.0;

    // Wakes the desktop loop from its idle sleep; safe from any thread (a worker that posted a
    // result for the main thread). The platform sets the hook that interrupts its wait.
    void RequestWake();
    // Whether a wake was asked since the last call (the loop then does not sleep).
    bool TakeWakeRequest() { return m_wakeRequested.exchange(false); }
    void SetWakeHook(std::function<void()> hook);
    int MaxCatchUpSteps() const { return m_maxCatchUp; }
    bool InFrame() const { return m_inFrame; }

    // Application going to the background (true) or coming back (false): OnApplicationPause.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_paused; }
    // Asks the host loop to stop; OnApplicationQuit runs once, from Shutdown.
    void Quit() { m_quitRequested = true; }
    bool IsQuitRequested() const { return m_quitRequested; }
    // OnApplicationQuit for every component (once), then every scene is destroyed.
    void Shutdown();

    // A per-application service of type T, created on first use as T(Application&) and destroyed
    // with the application (after the scenes, newest first).
    template <typename T>
    T& Service() {
        for (auto& s : m_services)
            if (s.type == std::type_index(typeid(T))) return *static_cast<T*>(s.object.get());
        auto holder = std::shared_ptr<void>(new T(*this), [](void* p) { delete static_cast<T*>(p); });
        T* raw = static_cast<T*>(holder.get());
        m_services.push_back({std::type_index(typeid(T)), std::move(holder)});
        return *raw;
    }
    template <typename T>
    T* FindService() {
        for (auto& s : m_services)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.object.get());
        return nullptr;
    }

private:
    struct ServiceEntry {
        std::type_index type;
        std::shared_ptr<void> object;
    };
    void HandlePlatformEvents();

    Application* m_previous = nullptr;
    Time m_time;
    Input m_input;
    Screen m_screen;
    Random m_random;
    FrameSystems m_systems;
    std::unique_ptr<SceneManager> m_scenes;
    std::vector<ServiceEntry> m_services;
    double m_accumulator = 0.0;
    std::atomic<bool> m_wakeRequested{false};
    std::mutex m_wakeMutex;
    std::function<void()> m_wakeHook;
    int m_maxCatchUp = 5;
    bool m_inFrame = false;
    bool m_paused = false;
    bool m_quitRequested = false;
    bool m_shutDown = false;
};

} // namespace eng
