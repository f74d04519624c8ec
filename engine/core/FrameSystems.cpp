#include "engine/core/FrameSystems.h"

#include <algorithm>

namespace eng {

std::uint64_t FrameSystems::Add(FramePhase phase, std::string name, System system, int order) {
    const std::uint64_t id = m_nextId++;
    Entry entry{id, phase, order, std::move(name), std::move(system)};
    // Keep the list sorted by (phase, order), stable for equal keys.
    auto it = std::upper_bound(m_entries.begin(), m_entries.end(), entry, [](const Entry& a, const Entry& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    if (m_running > 0) {
        // Inserting would shift the entries being iterated; append and sort after the run.
        m_entries.push_back(std::move(entry));
    } else {
        m_entries.insert(it, std::move(entry));
    }
    return id;
}

void FrameSystems::Remove(std::uint64_t id) {
    for (Entry& e : m_entries)
        if (e.id == id) e.removed = true;
    if (m_running == 0)
        std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
}

bool FrameSystems::Has(const std::string& name) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return !e.removed && e.name == name; });
}

void FrameSystems::Run(FramePhase phase, Application& app) {
    ++m_running;
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count && i < m_entries.size(); ++i) {
        if (m_entries[i].phase != phase || m_entries[i].removed) continue;
        System system = m_entries[i].system; // the entry may be removed by its own call
        system(app);
    }
    --m_running;
    if (m_running == 0) {
        std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
        std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
            return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
        });
    }
}

} // namespace eng
