#pragma once
// Calls to make after a number of seconds (0: at the next Update), the services' way of re-posting
// a layer's callbacks to the frame loop. A call added while others run waits for the next Update.
#include <functional>
#include <vector>

class DelayedCalls {
public:
    void Add(float seconds, std::function<void()> call) { m_calls.push_back({seconds, std::move(call)}); }

    void Update(float dt) {
        std::vector<Entry> due;
        for (auto it = m_calls.begin(); it != m_calls.end();) {
            it->remaining -= dt;
            if (it->remaining <= 0.0f) {
                due.push_back(std::move(*it));
                it = m_calls.erase(it);
            } else {
                ++it;
            }
        }
        for (Entry& entry : due)
            if (entry.call) entry.call();
    }

    bool Empty() const { return m_calls.empty(); }

private:
    struct Entry {
        float remaining = 0.0f;
        std::function<void()> call;
    };
    std::vector<Entry> m_calls;
};
