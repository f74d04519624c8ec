#pragma once
// One tween: a timeline of `Duration()` seconds per loop, after an optional delay, that maps a
// position on that timeline to the state of its target. Subclasses only say how a position
// maps to a value (`ApplyPosition`); looping, delays, callbacks and control live here.
//
// Tweens are shared objects: the manager keeps the ones that run on their own, a sequence keeps
// its children, and a caller may keep a handle (`TweenPtr`) to pause, rewind or kill one later.
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace eng {

class Tween;
class Sequence;
class TweenManager;
using TweenPtr = std::shared_ptr<Tween>;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;
    // Opaque identity of what a tween animates (a scene object, an image...), used by the
    // per-target controls.
    using Target = const void*;

    explicit Tween(float duration);
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings. They are meant to be made right after creation, before the first update.
    TweenPtr SetEase(Ease ease);
    TweenPtr SetDelay(float seconds);
    // loops: how many times the timeline plays; -1 plays it without end.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    // Unscaled tweens keep running when game time is slowed or stopped (pause screens).
    TweenPtr SetUnscaled(bool unscaled = true);
    TweenPtr SetTarget(Target target);
    // Tweens are forgotten once complete; keep one to rewind and replay it later.
    TweenPtr SetAutoKill(bool autoKill);
    // A target guard: when it returns false the target is gone and the tween dies quietly
    // (none of its callbacks, OnKill included, run again, so they cannot touch a freed object).
    TweenPtr SetAliveCheck(std::function<bool()> alive);

    TweenPtr OnStart(Callback callback);
    TweenPtr OnUpdate(Callback callback);
    TweenPtr OnStepComplete(Callback callback);
    TweenPtr OnComplete(Callback callback);
    TweenPtr OnKill(Callback callback);

    // Control.
    void Play();
    void Pause();
    // Jumps to the end, applying end values and running the callbacks on the way. No effect on an
    // endless tween (there is no end to go to).
    void Complete();
    // Stops the tween for good; its completion callbacks will not run unless `complete` is set.
    void Kill(bool complete = false);
    // Back to the very start (before its delay), values restored, paused.
    void Rewind();
    // Rewind and play.
    void Restart();
    // Puts the tween at `time` seconds of its full timeline (delay included).
    void Goto(float time, bool andPlay = false);

    // State.
    bool IsActive() const { return !m_killed; }
    bool IsPlaying() const { return !m_killed && m_playing && !m_complete; }
    bool IsComplete() const { return m_complete; }
    bool IsEndless() const { return m_loops < 0; }
    bool IsUnscaled() const { return m_unscaled; }
    bool IsInSequence() const { return m_parent != nullptr; }
    float Duration() const { return m_duration; }
    float Delay() const { return m_delay; }
    int Loops() const { return m_loops; }
    // Delay plus every loop; a very large number for an endless tween.
    float FullDuration() const;
    float Elapsed() const { return m_elapsed; }
    int CompletedLoops() const;
    Target GetTarget() const { return m_target; }
    Ease GetEase() const { return m_ease; }

    // True when this tween, or a tween inside it, animates `target`.
    virtual bool Involves(Target target) const;

protected:
    // A timeline within this many seconds of its end has reached it: the ends of children are
    // computed along different float paths (sequence length, child length, frame sums) and must
    // still meet exactly.
    static constexpr float kEndTolerance = 1e-5f;

    // Called once, when the timeline first leaves its delay: capture start values here.
    virtual void OnStartup() {}
    // Moves the target from loop position `from` to loop position `to` (both in [0, Duration()],
    // forward time coordinates). `fire` is false while rewinding: no callbacks then.
    virtual void ApplyPosition(float from, float to, bool fire) = 0;
    // Puts the target back at the start of a loop (a restart loop beginning again). No callbacks.
    virtual void RestartLoop() { ApplyPosition(m_loopPos, 0.0f, false); }
    // Marks this tween and everything inside it killed.
    virtual void MarkKilled();

    // The easing curve applied to a loop position.
    float EasedFraction(float position) const;
    // Checks the target guard; kills the outermost tween when the target is gone.
    bool TargetAlive();
    bool Killed() const { return m_killed; }
    // Changes whenever the timeline is moved from outside (a goto, a rewind).
    std::uint64_t Generation() const { return m_generation; }
    void SetDuration(float duration) { m_duration = duration; }
    Tween* Root();

private:
    friend class Sequence;
    friend class TweenManager;

    // Moves the timeline to `time` (delay included). Forward moves run callbacks when `fire`.
    void GotoTime(float time, bool fire);
    void GotoBackward(float time);
    // Runs a callback; false when the callback killed this tween or moved it elsewhere (then the
    // caller must stop: the state it was working on is gone).
    bool Fire(const Callback& callback, std::uint64_t generation);
    void Advance(float dt) { GotoTime(m_elapsed + dt, true); }
    bool ForwardLoop(int loopIndex) const;
    // `quiet`: the target is gone, so not even OnKill may run (it could reach the dead object).
    void KillNow(bool quiet = false);

    float m_duration = 0.0f;
    float m_delay = 0.0f;
    int m_loops = 1;
    LoopType m_loopType = LoopType::Restart;
    Ease m_ease;
    bool m_unscaled = false;
    bool m_autoKill = true;
    Target m_target = nullptr;
    std::function<bool()> m_alive;

    Callback m_onStart;
    Callback m_onUpdate;
    Callback m_onStepComplete;
    Callback m_onComplete;
    Callback m_onKill;

    float m_elapsed = 0.0f;   // seconds of the full timeline, delay included
    int m_loopIndex = 0;      // the loop being played
    float m_loopPos = 0.0f;   // position inside that loop, forward coordinates
    std::uint64_t m_generation = 0;
    bool m_instantAtEnd = false; // a zero-length tween shows its end (true) or its start
    bool m_started = false;
    bool m_playing = true;
    bool m_complete = false;
    bool m_killed = false;
    bool m_registered = false;
    Tween* m_parent = nullptr;
    TweenManager* m_manager = nullptr;
    std::weak_ptr<int> m_managerAlive; // m_manager is used only while this is alive
};

} // namespace eng
