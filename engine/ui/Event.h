#pragma once
// A multicast event: a list of handlers called in subscription order.
//
// Raising walks a snapshot of the list, so handlers may subscribe or unsubscribe (themselves or
// others) while the event is being raised:
//  - a handler removed during a raise is not called later in that raise (its owner may already
//    be gone: calling it would touch a destroyed object);
//  - a handler added during a raise is first called by the next raise.
// Nested raises of the same event are allowed.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

// Identifies one subscription; 0 is never handed out.
using EventToken = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // Copying an event would duplicate subscriptions whose owners expect one call: forbid it.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // `owner` (optional) groups subscriptions so that an object can drop all of its own at once.
    EventToken Subscribe(Handler handler, const void* owner = nullptr) {
        if (!handler) return 0;
        auto entry = std::make_shared<Entry>();
        entry->token = ++m_lastToken;
        entry->owner = owner;
        entry->handler = std::move(handler);
        m_entries.push_back(std::move(entry));
        return m_lastToken;
    }

    // Returns whether the subscription existed.
    bool Unsubscribe(EventToken token) {
        return RemoveIf([token](const Entry& e) { return e.token == token; }) > 0;
    }

    // Drops every subscription made with this owner; returns how many.
    std::size_t UnsubscribeOwner(const void* owner) {
        if (owner == nullptr) return 0;
        return RemoveIf([owner](const Entry& e) { return e.owner == owner; });
    }

    void Clear() {
        for (auto& e : m_entries) e->alive = false;
        m_entries.clear();
    }

    // Raising with no handler does nothing.
    void Raise(Args... args) const {
        if (m_entries.empty()) return;
        const std::vector<std::shared_ptr<Entry>> snapshot = m_entries;
        for (const auto& e : snapshot) {
            if (!e->alive) continue;
            // Keep the callable alive even if the handler unsubscribes itself mid-call.
            std::shared_ptr<Entry> keep = e;
            keep->handler(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    std::size_t Count() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }

private:
    struct Entry {
        EventToken token = 0;
        const void* owner = nullptr;
        Handler handler;
        bool alive = true;
    };

    template <typename Pred>
    std::size_t RemoveIf(Pred pred) {
        std::size_t removed = 0;
        auto it = std::remove_if(m_entries.begin(), m_entries.end(), [&](const std::shared_ptr<Entry>& e) {
            if (!pred(*e)) return false;
            e->alive = false;
            ++removed;
            return true;
        });
        m_entries.erase(it, m_entries.end());
        return removed;
    }

    std::vector<std::shared_ptr<Entry>> m_entries;
    EventToken m_lastToken = 0;
};

} // namespace eng
