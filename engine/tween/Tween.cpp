#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {
// A frame that spans more loops than this (a huge dt on a tiny endless tween) skips ahead
// instead of replaying every loop's callbacks.
constexpr int kMaxLoopsPerStep = 1000;
} // namespace

Tween::Tween(float duration) : m_duration(std::max(0.0f, duration)), m_ease(TweenManager::DefaultEase()) {}

Tween::~Tween() = default;

TweenPtr Tween::SetEase(Ease ease) {
    m_ease = ease;
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    m_delay = std::max(0.0f, seconds);
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    m_loops = loops < 0 ? -1 : std::max(1, loops);
    m_loopType = type;
    return shared_from_this();
}

TweenPtr Tween::SetUnscaled(bool unscaled) {
    m_unscaled = unscaled;
    return shared_from_this();
}

TweenPtr Tween::SetTarget(Target target) {
    m_target = target;
    return shared_from_this();
}

TweenPtr Tween::SetAutoKill(bool autoKill) {
    m_autoKill = autoKill;
    return shared_from_this();
}

TweenPtr Tween::SetAliveCheck(std::function<bool()> alive) {
    m_alive = std::move(alive);
    return shared_from_this();
}

TweenPtr Tween::OnStart(Callback callback) {
    m_onStart = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnUpdate(Callback callback) {
    m_onUpdate = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnStepComplete(Callback callback) {
    m_onStepComplete = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnComplete(Callback callback) {
    m_onComplete = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnKill(Callback callback) {
    m_onKill = std::move(callback);
    return shared_from_this();
}

float Tween::FullDuration() const {
    if (m_loops < 0) return std::numeric_limits<float>::max();
    return m_delay + m_duration * static_cast<float>(m_loops);
}

int Tween::CompletedLoops() const {
    if (m_complete) return std::max(1, m_loops);
    return m_loopIndex;
}

bool Tween::Involves(Target target) const { return target != nullptr && m_target == target; }

Tween* Tween::Root() {
    Tween* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

void Tween::Play() {
    if (m_killed) return;
    m_playing = true;
    if (!m_parent && !m_registered && m_manager && !m_managerAlive.expired()) m_manager->Add(shared_from_this());
}

void Tween::Pause() { m_playing = false; }

void Tween::Complete() {
    if (m_killed || m_loops < 0) return;
    if (!m_complete) GotoTime(FullDuration(), true);
    if (!m_killed && m_complete && m_autoKill && !m_parent) KillNow();
}

void Tween::Kill(bool complete) {
    if (m_killed) return;
    if (complete) Complete();
    if (!m_killed) KillNow();
}

void Tween::Rewind() {
    if (m_killed) return;
    m_playing = false;
    GotoBackward(0.0f);
}

void Tween::Restart() {
    if (m_killed) return;
    GotoBackward(0.0f);
    Play();
}

void Tween::Goto(float time, bool andPlay) {
    if (m_killed) return;
    time = std::max(0.0f, time);
    if (time < m_elapsed) {
        GotoBackward(time);
    } else {
        GotoTime(time, true);
    }
    if (m_killed) return;
    if (andPlay) Play();
    else m_playing = false;
}

void Tween::MarkKilled() { m_killed = true; }

void Tween::KillNow(bool quiet) {
    if (m_killed) return;
    MarkKilled();
    if (!quiet && m_onKill) {
        Callback onKill = m_onKill;
        onKill();
    }
}

float Tween::EasedFraction(float position) const {
    if (m_duration <= 0.0f) return m_instantAtEnd ? 1.0f : 0.0f;
    return Easing::Evaluate(m_ease, position / m_duration);
}

bool Tween::TargetAlive() {
    if (!m_alive || m_alive()) return true;
    // The object is gone: stop everything that would still reach it, without callbacks.
    Root()->KillNow(true);
    return false;
}

bool Tween::Fire(const Callback& callback, std::uint64_t generation) {
    if (callback) {
        Callback copy = callback; // the callback may replace itself or kill this tween
        copy();
    }
    return !Root()->m_killed && m_generation == generation;
}

bool Tween::ForwardLoop(int loopIndex) const {
    return m_loopType != LoopType::Yoyo || loopIndex % 2 == 0;
}

void Tween::GotoBackward(float time) {
    ++m_generation;
    time = std::max(0.0f, time);
    m_elapsed = time;
    // Back at the very start even a zero-length tween is no longer complete.
    if (m_complete && (time < FullDuration() || time <= 0.0f)) m_complete = false;
    if (!m_started) return;
    const float local = time - m_delay;
    if (local <= 0.0f || m_duration <= 0.0f) {
        if (local <= 0.0f) m_instantAtEnd = false; // before the instant: the start value
        ApplyPosition(m_loopPos, 0.0f, false);
        m_loopIndex = 0;
        m_loopPos = 0.0f;
        return;
    }
    double loops = std::floor(static_cast<double>(local) / m_duration);
    if (m_loops >= 0) loops = std::min(loops, static_cast<double>(m_loops - 1));
    else loops = std::fmod(loops, 2.0); // an endless tween: only the direction matters here
    const int loop = static_cast<int>(loops);
    const float phase = m_loops >= 0
                            ? std::min(local - static_cast<float>(loop) * m_duration, m_duration)
                            : static_cast<float>(std::fmod(static_cast<double>(local), static_cast<double>(m_duration)));
    const float position = ForwardLoop(loop) ? phase : m_duration - phase;
    ApplyPosition(m_loopPos, position, false);
    m_loopIndex = loop;
    m_loopPos = position;
}

void Tween::GotoTime(float time, bool fire) {
    if (m_killed) return;
    if (time < m_elapsed) {
        GotoBackward(time);
        return;
    }
    if (m_complete) {
        m_elapsed = std::min(time, FullDuration());
        return;
    }
    const std::uint64_t gen = ++m_generation;
    m_elapsed = time;
    if (time < m_delay) return;
    if (!m_started) {
        m_started = true;
        OnStartup();
        if (fire && !Fire(m_onStart, gen)) return;
        if (m_killed) return;
    }
    const bool finite = m_loops >= 0;
    float local = time - m_delay;

    if (m_duration <= 0.0f) {
        // An instant tween plays all its loops at once and lands on its end (an even yoyo back
        // on its start); an endless one shows its end and stays there.
        const int loops = finite ? m_loops : 1;
        for (int i = m_loopIndex; i < loops; ++i) {
            if (!ForwardLoop(i) || (i > 0 && m_loopType == LoopType::Restart)) {
                m_instantAtEnd = false;
                RestartLoop();
                if (Root()->m_killed || m_generation != gen) return;
            }
            if (ForwardLoop(i)) {
                m_instantAtEnd = true;
                ApplyPosition(0.0f, 0.0f, fire);
                if (Root()->m_killed || m_generation != gen) return;
            }
            const bool last = finite && i + 1 >= loops;
            if (last) m_complete = true;
            if (fire && !Fire(m_onUpdate, gen)) return;
            if (!finite) return;
            if (fire && !Fire(m_onStepComplete, gen)) return;
            if (last) {
                if (fire) Fire(m_onComplete, gen);
                return;
            }
            m_loopIndex = i + 1;
        }
        return;
    }

    double loopsPassed = std::floor(static_cast<double>(local) / m_duration);
    if (!finite && loopsPassed > kMaxLoopsPerStep) {
        // An endless tween's clock is wound back to within its first two loops (the same phase,
        // so a yoyo keeps its direction): a long run keeps float precision and the loop count
        // never overflows. The loops skipped over report no step.
        const double phase = std::fmod(static_cast<double>(local), 2.0 * m_duration);
        local = static_cast<float>(phase);
        time = m_delay + local;
        m_elapsed = time;
        m_loopIndex = 0;
        m_loopPos = 0.0f;
        loopsPassed = std::floor(phase / m_duration);
    }
    int targetLoop = finite ? static_cast<int>(std::min(loopsPassed, static_cast<double>(m_loops)))
                            : static_cast<int>(loopsPassed);
    // Reaching the full length ends the tween even when float rounding puts local / duration a
    // hair below the loop count (a sequence hands its children exactly their full length).
    if (finite && time + kEndTolerance >= FullDuration()) targetLoop = m_loops;
    if (targetLoop - m_loopIndex > kMaxLoopsPerStep) {
        // Keep the parity so a yoyo continues in the right direction.
        const int skip = ((targetLoop - m_loopIndex - kMaxLoopsPerStep) / 2) * 2;
        m_loopIndex += skip;
        m_loopPos = ForwardLoop(m_loopIndex) ? 0.0f : m_duration;
    }
    while (m_loopIndex < targetLoop) {
        // Finish the current loop: its end state is applied before anything that follows.
        const float endPos = ForwardLoop(m_loopIndex) ? m_duration : 0.0f;
        ApplyPosition(m_loopPos, endPos, fire);
        if (Root()->m_killed || m_generation != gen) return;
        m_loopPos = endPos;
        const bool last = finite && m_loopIndex + 1 >= m_loops;
        if (last) m_complete = true; // before the callbacks: they see (and cannot re-finish) a finished tween
        if (fire && !Fire(m_onUpdate, gen)) return;
        if (fire && !Fire(m_onStepComplete, gen)) return;
        if (last) {
            if (fire) Fire(m_onComplete, gen);
            return;
        }
        ++m_loopIndex;
        if (m_loopType == LoopType::Restart) {
            RestartLoop();
            if (Root()->m_killed || m_generation != gen) return;
            m_loopPos = 0.0f;
        }
    }
    const float phase = local - static_cast<float>(targetLoop) * m_duration;
    const float position = ForwardLoop(targetLoop) ? phase : m_duration - phase;
    ApplyPosition(m_loopPos, position, fire);
    if (Root()->m_killed || m_generation != gen) return;
    m_loopPos = position;
    if (fire) Fire(m_onUpdate, gen);
}

} // namespace eng
