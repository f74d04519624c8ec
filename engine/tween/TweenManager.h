#pragma once
// Runs the tweens of the application once per frame, with the frame's scaled and unscaled time.
// It owns no clock: the frame loop (or a test) hands it the time that passed.
// Tweens created or killed while it updates (from a callback) are added or removed after the
// pass, never in the middle of it.
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Application;

class TweenManager {
public:
    // A manager that only moves when Update is called (tests of the tweens alone).
    TweenManager();
    // The manager of an application (its service): updated in the frame's tween phase with the
    // application's scaled and unscaled time; tweens of a destroyed scene object die with it.
    explicit TweenManager(Application& app);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The tweens of the running application (Application::Current()), or, with no application,
    // one standalone manager. Tests of the tweens alone call Clear() between cases.
    static TweenManager& Default();

    // The easing of tweens that do not choose one.
    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);

    // Takes a new tween into the frame loop (factories do this). It starts on the next Update.
    void Add(TweenPtr tween);
    void Update(float scaledDt, float unscaledDt);

    // Per target (top-level tweens whose target is `target`). Return how many were affected.
    int Kill(Tween::Target target, bool complete = false);
    int Complete(Tween::Target target);
    int Rewind(Tween::Target target);
    int Pause(Tween::Target target);
    int Play(Tween::Target target);
    // Everything.
    int KillAll(bool complete = false);
    // Every finite tween jumps to its end, callbacks included; tweens those callbacks start are
    // completed too (a bounded number of rounds). Endless tweens keep running.
    int CompleteAll();
    int RewindAll();
    int PauseAll();
    int PlayAll();

    // The target is being destroyed: every tween that would reach it (also inside a sequence)
    // dies at once without running any callback (OnKill included).
    void TargetDestroyed(Tween::Target target);

    // A playing, unfinished tween animates `target` (directly or inside a sequence).
    bool IsTweening(Tween::Target target) const;
    // Playing, unfinished tweens. Endless ones never settle, so they are left out unless asked.
    int RunningCount(bool includeEndless = false) const;
    bool AnyRunning() const { return RunningCount() > 0; }
    // Tweens held (running, paused or kept after completion).
    std::size_t Size() const;

    // Kills everything quietly and forgets it.
    void Clear();

private:
    template <typename F>
    int ForTargets(Tween::Target target, F&& f);
    void Sweep();

    Application* m_app = nullptr;
    std::uint64_t m_systemId = 0;
    std::uint64_t m_destroyListenerId = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::vector<TweenPtr> m_tweens;
    std::vector<TweenPtr> m_pending;
    bool m_updating = false;
};

} // namespace eng
