#pragma once
// The ordered per-frame systems that modules register into (input routing, routines, tweens,
// particles...). Adding or removing a system while the frame runs is safe: a removal takes
// effect at once (the system is not called again), an addition from the next phase on.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Application;

// In frame order. Component Update runs between Input and Update, LateUpdate between Tweens and
// LateUpdate, the destroy flush between LateUpdate and EndOfFrame.
enum class FramePhase { Input, Update, Routines, Tweens, LateUpdate, EndOfFrame };

class FrameSystems {
public:
    using System = std::function<void(Application& app)>;

    // Systems in one phase run by ascending `order`, then in registration order.
    std::uint64_t Add(FramePhase phase, std::string name, System system, int order = 0);
    void Remove(std::uint64_t id);
    void Run(FramePhase phase, Application& app);
    bool Has(const std::string& name) const;

private:
    struct Entry {
        std::uint64_t id;
        FramePhase phase;
        int order;
        std::string name;
        System system;
        bool removed = false;
    };
    std::vector<Entry> m_entries;
    std::uint64_t m_nextId = 1;
    int m_running = 0;
};

} // namespace eng
