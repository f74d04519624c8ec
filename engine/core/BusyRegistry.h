#pragma once
// What counts as "still moving" beyond the engine's own tweens: the game registers named checks
// (a card in flight, a deal, a hint) and whoever waits for a quiet table (the test host's
// settle, the desktop loop's idle sleep) asks them. The engine knows only the names.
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
    void Remove(Id id);

    bool AnyBusy() const;
    // The names of the checks busy now (for a log line when a wait gives up).
    std::vector<std::string> BusyNames() const;

private:
    struct Entry {
        Id id;
        std::string name;
        std::function<bool()> isBusy;
    };
    std::vector<Entry> m_entries;
    Id m_next = 1;
};

} // namespace eng
