/*
 * Holds shared tweens and, once per frame, moves the playing, unfinished top-level ones forward by
 * the scaled or unscaled frame time. A tween enters through Add, advances in Update and leaves in
 * Sweep once it is killed or belongs to a sequence. Callbacks run in the middle of this and may
 * call back into the manager, so tweens added during Update wait in a second list, and bulk
 * controls work on a copy of both lists. With an application, a frame system and a destroy
 * listener drive the manager; without one, it moves when Update is called.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Application.h"
#include "engine/scene/Object.h"

#include <algorithm>

namespace eng {
namespace {
// Read by the Tween constructor, so a change affects tweens created afterwards and leaves existing
// ones alone.
Ease g_defaultEase = Ease::OutQuad;
} // namespace

TweenManager::TweenManager() = default;

TweenManager::TweenManager(Application& app) : m_app(&app) {
    m_systemId = app.Systems().Add(FramePhase::Tweens, "tweens", [this](Application& a) {
        Update(a.GetTime().DeltaTime(), a.GetTime().UnscaledDeltaTime());
    });
    m_destroyListenerId = app.Scenes().AddDestroyListener([this](Object& object) {
        // Targets are matched by raw address, so the address must be that of the Object base; a
        // pointer to a derived class can differ from it.
        TargetDestroyed(static_cast<const void*>(static_cast<const Object*>(&object)));
    });
}

TweenManager::~TweenManager() {
    // Both registered callbacks capture this, so they have to go before the manager does.
    if (m_app) {
        m_app->Systems().Remove(m_systemId);
        m_app->Scenes().RemoveDestroyListener(m_destroyListenerId);
    }
    Clear();
}

TweenManager& TweenManager::Default() {
    if (Application* app = Application::Current()) return app->Service<TweenManager>();
    static TweenManager standalone;
    return standalone;
}

Ease TweenManager::DefaultEase() { return g_defaultEase; }
void TweenManager::SetDefaultEase(Ease ease) { g_defaultEase = ease; }

// Ignores null, killed and already registered tweens; a tween listed twice would advance twice per
// frame. The weak reference to m_alive lets Tween::Play find out whether the manager still exists.
void TweenManager::Add(TweenPtr tween) {
    if (!tween || tween->m_registered || tween->m_killed) return;
    tween->m_manager = this;
    tween->m_managerAlive = m_alive;
    tween->m_registered = true;
    if (m_updating) m_pending.push_back(std::move(tween));
    else m_tweens.push_back(std::move(tween));
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    m_updating = true;
    // Index loop: callbacks may add tweens (they wait in m_pending) but never shrink the list.
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        // An owning copy, because a callback may call Clear and empty m_tweens while this tween is
        // still running.
        TweenPtr tween = m_tweens[i];
        if (tween->m_killed || tween->m_parent || !tween->m_playing || tween->m_complete) continue;
        // Negative time counts as zero. With scaledDt 0 and unscaledDt 0.016, a scaled tween
        // stands still while an unscaled one moves by 0.016 s.
        tween->Advance(std::max(0.0f, tween->m_unscaled ? unscaledDt : scaledDt));
        // Comes after Advance, so OnKill follows OnComplete. With auto-kill off the tween stays
        // listed and is skipped while it is complete.
        if (!tween->m_killed && tween->m_complete && tween->m_autoKill) tween->KillNow();
    }
    m_updating = false;
    Sweep();
}

void TweenManager::Sweep() {
    auto dead = [](const TweenPtr& t) { return t->m_killed || t->m_parent != nullptr; };
    // The flags are cleared before remove_if, which may leave moved-from pointers at the tail.
    for (auto& t : m_tweens) {
        if (dead(t)) t->m_registered = false;
    }
    m_tweens.erase(std::remove_if(m_tweens.begin(), m_tweens.end(), dead), m_tweens.end());
    for (auto& t : m_pending) {
        if (dead(t)) t->m_registered = false;
        else m_tweens.push_back(std::move(t));
    }
    m_pending.clear();
}

// A null target selects every live top-level tween. State is tested per entry because an earlier f
// may have killed a later tween. The result counts tweens visited: pausing one that is already
// paused still adds one.
template <typename F>
int TweenManager::ForTargets(Tween::Target target, F&& f) {
    // Copy first: a callback run by `f` may create or kill tweens.
    std::vector<TweenPtr> all = m_tweens;
    all.insert(all.end(), m_pending.begin(), m_pending.end());
    int count = 0;
    for (auto& t : all) {
        if (t->m_killed || t->m_parent) continue;
        if (target != nullptr && t->m_target != target) continue;
        f(*t);
        ++count;
    }
    // During Update the sweep waits for the end of the pass, since erasing here would shift
    // entries under its index loop.
    if (!m_updating) Sweep();
    return count;
}

int TweenManager::Kill(Tween::Target target, bool complete) {
    // Null has to stop here, because ForTargets would take it to mean everything.
    if (!target) return 0;
    return ForTargets(target, [complete](Tween& t) { t.Kill(complete); });
}
int TweenManager::Complete(Tween::Target target) {
    if (!target) return 0;
    return ForTargets(target, [](Tween& t) { t.Complete(); });
}
int TweenManager::Rewind(Tween::Target target) {
    if (!target) return 0;
    return ForTargets(target, [](Tween& t) { t.Rewind(); });
}
int TweenManager::Pause(Tween::Target target) {
    if (!target) return 0;
    return ForTargets(target, [](Tween& t) { t.Pause(); });
}
int TweenManager::Play(Tween::Target target) {
    if (!target) return 0;
    return ForTargets(target, [](Tween& t) { t.Play(); });
}
int TweenManager::KillAll(bool complete) {
    return ForTargets(nullptr, [complete](Tween& t) { t.Kill(complete); });
}
int TweenManager::CompleteAll() {
    // Completion callbacks often start the next step (the second half of a card flip): those are
    // brought to their end as well, for a few rounds, so everything really stands at its end.
    constexpr int kRounds = 16;
    // If finishing A starts B, round one completes A, round two completes B, round three finds
    // nothing and the result is 2. The round limit ends chains that keep starting new tweens.
    int completed = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<TweenPtr> all = m_tweens;
        all.insert(all.end(), m_pending.begin(), m_pending.end());
        int now = 0;
        for (auto& t : all) {
            if (t->m_killed || t->m_parent || t->m_complete || t->IsEndless()) continue;
            t->Complete();
            ++now;
        }
        if (!m_updating) Sweep();
        completed += now;
        if (now == 0) break;
    }
    return completed;
}
int TweenManager::RewindAll() {
    return ForTargets(nullptr, [](Tween& t) { t.Rewind(); });
}
int TweenManager::PauseAll() {
    return ForTargets(nullptr, [](Tween& t) { t.Pause(); });
}
int TweenManager::PlayAll() {
    return ForTargets(nullptr, [](Tween& t) { t.Play(); });
}

void TweenManager::TargetDestroyed(Tween::Target target) {
    if (!target) return;
    std::vector<TweenPtr> all = m_tweens;
    all.insert(all.end(), m_pending.begin(), m_pending.end());
    for (auto& t : all) {
        // Involves can match a tween inside a sequence, and then the whole outermost sequence is
        // killed.
        if (!t->m_killed && !t->m_parent && t->Involves(target)) t->KillNow(true);
    }
    if (!m_updating) Sweep();
}

bool TweenManager::IsTweening(Tween::Target target) const {
    if (!target) return false;
    auto check = [target](const TweenPtr& t) {
        return !t->m_parent && t->IsPlaying() && t->Involves(target);
    };
    return std::any_of(m_tweens.begin(), m_tweens.end(), check) ||
           std::any_of(m_pending.begin(), m_pending.end(), check);
}

int TweenManager::RunningCount(bool includeEndless) const {
    int count = 0;
    auto visit = [&](const TweenPtr& t) {
        if (t->m_parent || !t->IsPlaying()) return;
        if (!includeEndless && t->IsEndless()) return;
        ++count;
    };
    std::for_each(m_tweens.begin(), m_tweens.end(), visit);
    std::for_each(m_pending.begin(), m_pending.end(), visit);
    return count;
}

std::size_t TweenManager::Size() const {
    std::size_t n = 0;
    for (const auto& t : m_tweens) n += (!t->m_killed && !t->m_parent) ? 1 : 0;
    for (const auto& t : m_pending) n += (!t->m_killed && !t->m_parent) ? 1 : 0;
    return n;
}

// Empties both lists first, then marks the tweens killed without running OnKill. Handles kept by
// callers stay valid but inactive.
void TweenManager::Clear() {
    std::vector<TweenPtr> all = std::move(m_tweens);
    all.insert(all.end(), m_pending.begin(), m_pending.end());
    m_tweens.clear();
    m_pending.clear();
    for (auto& t : all) {
        t->MarkKilled();
        t->m_registered = false;
        t->m_manager = nullptr;
    }
}

} // namespace eng
