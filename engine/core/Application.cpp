/*
 * Drives one game world frame by frame and takes it down in order. Advance turns elapsed time into
 * fixed steps and StepIdle makes one longer step after a sleep; both go through Step, which fixes
 * the order of input, updates, routines, tweens, late updates and destroys. Each application
 * remembers the one that was current before it and hands that role back when it ends.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace eng {
namespace {
Application* g_current = nullptr;
}

Application::Application()
    : m_previous(g_current),
      m_random(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())),
      m_scenes(std::make_unique<SceneManager>(*this)) {
    g_current = this;
}

Application::~Application() {
    Shutdown();
    // Shutdown returns at once if it ran earlier, so this catches scenes loaded since then.
    m_scenes->UnloadAll();
    // Services go newest first: later ones may depend on earlier ones.
    while (!m_services.empty()) m_services.pop_back();
    m_scenes.reset();
    if (g_current == this) g_current = m_previous;
}

Application* Application::Current() { return g_current; }

Application& Application::Get() {
    if (!g_current) {
        Log::Error("No application is running");
        std::abort();
    }
    return *g_current;
}

void Application::HandlePlatformEvents() {
    for (const InputEvent& e : m_input.FrameEvents()) {
        switch (e.type) {
        case InputEventType::Resize: m_screen.SetSize(e.width, e.height); break;
        case InputEventType::Pause: SetPaused(true); break;
        case InputEventType::Resume: SetPaused(false); break;
        case InputEventType::Quit: Quit(); break;
        default: break;
        }
    }
}

void Application::Step(float deltaSeconds) {
    if (m_inFrame) {
        Log::Error("Application::Step called from inside a frame; ignored");
        return;
    }
    m_inFrame = true;
    m_time.BeginFrame(deltaSeconds);
    m_input.BeginFrame();
    // Follows the input's BeginFrame and precedes the systems, so they already see the new screen
    // size and pause state.
    HandlePlatformEvents();
    m_systems.Run(FramePhase::Input, *this);
    m_scenes->RunStartAndUpdate();
    m_systems.Run(FramePhase::Update, *this);
    m_systems.Run(FramePhase::Routines, *this);
    m_systems.Run(FramePhase::Tweens, *this);
    m_scenes->RunLateUpdate();
    m_systems.Run(FramePhase::LateUpdate, *this);
    m_scenes->FlushDestroyed(m_time.DeltaTime());
    m_systems.Run(FramePhase::EndOfFrame, *this);
    m_inFrame = false;
}

int Application::Advance(double elapsedSeconds) {
    if (elapsedSeconds > 0.0) m_accumulator += elapsedSeconds;
    int steps = 0;
    // A hair of slack so that n sixtieths of a second give n steps despite rounding.
    constexpr double kSlack = 1e-7;
    while (m_accumulator + kSlack >= kFixedStep && steps < m_maxCatchUp) {
        Step(kFixedStep);
        m_accumulator -= kFixedStep;
        ++steps;
    }
    // Only whole steps beyond the cap are dropped. With a cap of 5, 0.2 seconds runs 5 steps and
    // discards the rest, while 0.09 runs 5 and keeps about 0.0067.
    if (steps == m_maxCatchUp && m_accumulator + kSlack >= kFixedStep) m_accumulator = 0.0;
    if (m_accumulator < 0.0) m_accumulator = 0.0; // drop the backlog
    return steps;
}

void Application::StepIdle(double sleptSeconds) {
    Step(static_cast<float>(std::clamp(sleptSeconds, 0.0, kMaxIdleStep)));
    // One full step is stored, so the next Advance runs a frame even if no time has passed.
    m_accumulator = kFixedStep;
}

void Application::RequestWake() {
    // Set before the hook runs, so the woken loop finds the request. The hook is called under the
    // lock and must not call RequestWake or SetWakeHook itself.
    m_wakeRequested = true;
    std::lock_guard lock(m_wakeMutex);
    if (m_wakeHook) m_wakeHook();
}

void Application::SetWakeHook(std::function<void()> hook) {
    std::lock_guard lock(m_wakeMutex);
    m_wakeHook = std::move(hook);
}

void Application::SetPaused(bool paused) {
    if (m_paused == paused) return;
    m_paused = paused;
    m_scenes->BroadcastPause(paused);
}

void Application::Shutdown() {
    if (m_shutDown) return;
    // Set before the broadcast, so a quit handler that calls Shutdown again returns at once.
    m_shutDown = true;
    m_scenes->BroadcastQuit();
    m_scenes->UnloadAll();
}

} // namespace eng
