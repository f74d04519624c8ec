#pragma once
// What counts as "still moving" beyond the engine's own tweens: the game registers named checks
// (a card in flight, a deal, a hint) and whoever waits for a quiet table (the test host's
// settle, the desktop loop's idle sleep) asks them. The engine knows only the names.
// Wake checks (AddWake) keep only the desktop loop going, frame by frame: work polled once a
// frame (a search in slices, a download) that a settle need not wait for.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Application;

class BusyRegistry {
public:
    using Id = std::uint64_t;

    explicit BusyRegistry(Application&) {}

    // The application's registry (created on first use).
    static BusyRegistry& Of(Application& app);

    // `isBusy` is asked whenever someone waits; it must stay callable until Remove.
    Id Add(std::string name, std::function<bool()> isBusy);
    Id AddWake(std::string name, std::function<bool()> isBusy);
    void Remove(Id id);

    // The checks a settle waits for (wake checks aside).
    bool AnyBusy() const;
    // Any check at all, wake checks included: the desktop loop must not sleep.
    bool AnyAwake() const;
    // The names of the checks busy now (for a log line when a wait gives up).
    std::vector<std::string> BusyNames() const;

private:
    struct Entry {
        Id id;
        std::string name;
        std::function<bool()> isBusy;
        bool wakeOnly = false;
    };
    bool Any(bool withWake) const;
    std::vector<Entry> m_entries;
    Id m_next = 1;
};

} // namespace eng
