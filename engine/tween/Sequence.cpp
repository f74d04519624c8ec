/*
 * Builds a timeline of child tweens and callbacks and plays it by setting each child's local time.
 * The builder methods keep m_items sorted by start and let the duration grow; m_lastStart
 * remembers where a Join goes. Going forward, ApplyPosition walks the items in order of start;
 * going back, or restarting a loop, RewindTo walks them in reverse. Both stop as soon as a
 * callback has killed the root or changed the generation.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace eng {

Sequence::Sequence() : Tween(0.0f) {}

// Children are shared and may outlive the sequence, so their raw parent pointer has to be cleared
// here.
Sequence::~Sequence() {
    for (auto& item : m_items) {
        if (item.tween) item.tween->m_parent = nullptr;
    }
}

// A delay of 0.5 with a duration of 1 and 3 loops takes 3.5; the delay counts once, not per loop.
float Sequence::Span(const Tween& tween) {
    // An endless tween cannot end inside a timeline: it plays one loop there.
    const int loops = tween.m_loops < 0 ? 1 : tween.m_loops;
    return tween.m_delay + tween.m_duration * static_cast<float>(loops);
}

// On false the tween is left untouched and the builder methods return the sequence without it, so
// a call chain goes on. On true this sequence is its parent, and the caller must place it.
bool Sequence::Adopt(const TweenPtr& tween) {
    if (!tween || tween.get() == this || tween->m_killed) return false;
    if (tween->m_parent) {
        Log::Warning("Tween: a tween can belong to one sequence only; ignored");
        return false;
    }
    if (tween->m_loops < 0) Log::Warning("Tween: an endless tween inside a sequence plays one loop");
    if (m_started) Log::Warning("Tween: sequence changed after it started");
    if (tween->m_started || tween->m_elapsed > 0.0f) {
        // Its time now comes from the sequence: start it over from there.
        Log::Warning("Tween: a tween that already ran was put in a sequence; it starts again there");
        tween->m_elapsed = 0.0f;
        tween->m_loopIndex = 0;
        tween->m_loopPos = 0.0f;
        tween->m_started = false;
        tween->m_complete = false;
    }
    tween->m_parent = this;
    return true;
}

void Sequence::Place(float start, TweenPtr tween) {
    Item item;
    item.start = std::max(0.0f, start);
    item.tween = std::move(tween);
    // upper_bound lands behind items with an equal start, so those play in the order they were
    // added.
    auto at = std::upper_bound(m_items.begin(), m_items.end(), item.start,
                               [](float s, const Item& i) { return s < i.start; });
    m_items.insert(at, std::move(item));
    m_lastStart = std::max(0.0f, start);
    Recompute();
}

void Sequence::Recompute() {
    float end = 0.0f;
    for (const auto& item : m_items) {
        end = std::max(end, item.start + (item.tween ? Span(*item.tween) : 0.0f));
    }
    // The present duration is a lower bound, because intervals are not items. After a 1 s tween
    // and a 2 s interval the length is 3, and inserting a tween that ends at 1.5 must not cut it
    // back.
    SetDuration(std::max(end, Duration()));
}

// The builder methods use shared_from_this, so the sequence must already be owned by a shared_ptr.
// Append A (1 s) and B (2 s), then join C (3 s): B and C both start at 1 and the length becomes 4.
SequencePtr Sequence::Append(TweenPtr tween) {
    auto self = std::static_pointer_cast<Sequence>(shared_from_this());
    if (Adopt(tween)) Place(Duration(), std::move(tween));
    return self;
}

SequencePtr Sequence::Join(TweenPtr tween) {
    auto self = std::static_pointer_cast<Sequence>(shared_from_this());
    if (Adopt(tween)) Place(m_lastStart, std::move(tween));
    return self;
}

SequencePtr Sequence::Insert(float atPosition, TweenPtr tween) {
    auto self = std::static_pointer_cast<Sequence>(shared_from_this());
    if (Adopt(tween)) Place(atPosition, std::move(tween));
    return self;
}

SequencePtr Sequence::AppendInterval(float seconds) {
    m_lastStart = Duration(); // a Join after an interval starts with the interval
    SetDuration(Duration() + std::max(0.0f, seconds));
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

SequencePtr Sequence::PrependInterval(float seconds) {
    const float shift = std::max(0.0f, seconds);
    // The same shift for each item keeps the list sorted, and moving m_lastStart along keeps a
    // later Join aligned with its tween.
    for (auto& item : m_items) item.start += shift;
    m_lastStart += shift;
    SetDuration(Duration() + shift);
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

SequencePtr Sequence::AppendCallback(Callback callback) { return InsertCallback(Duration(), std::move(callback)); }

// Leaves m_lastStart alone, so a Join after a callback still starts with the last placed tween or
// interval.
SequencePtr Sequence::InsertCallback(float atPosition, Callback callback) {
    Item item;
    item.start = std::max(0.0f, atPosition);
    item.callback = std::move(callback);
    auto at = std::upper_bound(m_items.begin(), m_items.end(), item.start,
                               [](float s, const Item& i) { return s < i.start; });
    m_items.insert(at, std::move(item));
    SetDuration(std::max(Duration(), atPosition));
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

bool Sequence::Involves(Target target) const {
    if (Tween::Involves(target)) return true;
    for (const auto& item : m_items) {
        if (item.tween && !item.tween->m_killed && item.tween->Involves(target)) return true;
    }
    return false;
}

void Sequence::MarkKilled() {
    Tween::MarkKilled();
    for (auto& item : m_items) {
        if (item.tween) item.tween->MarkKilled();
    }
}

void Sequence::ApplyPosition(float from, float to, bool fire) {
    // Children are driven by index: a callback cannot add children to a running sequence. A
    // callback that kills or moves this sequence ends the pass.
    Tween* root = Root();
    const std::uint64_t gen = Generation();
    auto interrupted = [&] { return root->Killed() || Generation() != gen; };
    if (to >= from) {
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            Item& item = m_items[i];
            // The list is sorted, so no later item can have started either.
            if (item.start > to) break;
            if (!item.tween) {
                if (item.fired) continue;
                // Set before the call and even when fire is false: a callback passed silently
                // counts as done until RewindTo arms it again.
                item.fired = true;
                if (fire && item.callback) {
                    // The copy keeps the function alive while it runs, whatever it does to the
                    // stored one.
                    Callback copy = item.callback;
                    copy();
                    if (interrupted()) return;
                }
                continue;
            }
            Tween& child = *item.tween;
            if (child.m_killed) continue;
            // With children at 0 to 1 and from 1 on, a frame from 0.9 to 1.2 first takes the first
            // child to its full span, then the second to local time 0.2.
            const float span = Span(child);
            // Compared as the sequence's length was computed, so reaching the end is exact.
            const float local = to + kEndTolerance >= item.start + span ? span : std::min(to - item.start, span);
            // Children that have already finished are passed over, as each forward pass starts
            // again at the first item.
            if (child.m_complete && local >= span) continue;
            if (local < child.m_elapsed) {
                child.GotoBackward(local);
            } else {
                child.GotoTime(local, fire);
                // Inside a timeline an endless child behaves as a single loop.
                if (child.m_loops < 0 && local >= span && !child.m_complete) child.m_complete = true;
            }
            if (interrupted()) return;
        }
    } else {
        RewindTo(to);
    }
}

// Starts are never negative, so rewinding to 0 arms each callback again.
void Sequence::RestartLoop() { RewindTo(0.0f); }

void Sequence::RewindTo(float to) {
    Tween* root = Root();
    const std::uint64_t gen = Generation();
    // Runs from the last item to the first, so where two children drive the same value the earlier
    // one is applied last and its value stands. The test decrements after comparing, which also
    // suits an empty list.
    for (std::size_t i = m_items.size(); i-- > 0;) {
        Item& item = m_items[i];
        if (!item.tween) {
            // Callbacks do not run on the way back. With callbacks at 1 and 3, rewinding to 2 arms
            // only the one at 3.
            if (item.start >= to) item.fired = false;
            continue;
        }
        Tween& child = *item.tween;
        // A child that never started has applied nothing, so there is nothing to take back.
        if (child.m_killed || !child.m_started) continue;
        child.GotoBackward(std::max(0.0f, to - item.start));
        if (root->Killed() || Generation() != gen) return;
    }
}

} // namespace eng
