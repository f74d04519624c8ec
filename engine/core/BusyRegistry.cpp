/*
 * Keeps a list of named callbacks and polls them on demand; nothing is cached, so an answer holds
 * only for the moment of the call. Add and AddWake differ only in the flag that AnyBusy and
 * BusyNames use to skip an entry.
 */
#include "engine/core/BusyRegistry.h"

#include "engine/core/Application.h"

#include <algorithm>

namespace eng {

BusyRegistry& BusyRegistry::Of(Application& app) { return app.Service<BusyRegistry>(); }

BusyRegistry::Id BusyRegistry::Add(std::string name, std::function<bool()> isBusy) {
    // Ids start at 1 and are not reused, so removing an id twice does nothing.
    const Id id = m_next++;
    m_entries.push_back({id, std::move(name), std::move(isBusy)});
    return id;
}

BusyRegistry::Id BusyRegistry::AddWake(std::string name, std::function<bool()> isBusy) {
    const Id id = m_next++;
    m_entries.push_back({id, std::move(name), std::move(isBusy), true});
    return id;
}

void BusyRegistry::Remove(Id id) {
    std::erase_if(m_entries, [id](const Entry& e) { return e.id == id; });
}

bool BusyRegistry::Any(bool withWake) const {
    // A copy: a check may remove an entry (its owner destroyed) while it runs.
    const auto entries = m_entries;
    // The scan stops at the first busy check; an empty function counts as idle.
    return std::any_of(entries.begin(), entries.end(),
                       [withWake](const Entry& e) { return (withWake || !e.wakeOnly) && e.isBusy && e.isBusy(); });
}

bool BusyRegistry::AnyBusy() const { return Any(false); }

bool BusyRegistry::AnyAwake() const { return Any(true); }

std::vector<std::string> BusyRegistry::BusyNames() const {
    std::vector<std::string> names;
    const auto entries = m_entries;
    for (const Entry& e : entries)
        if (!e.wakeOnly && e.isBusy && e.isBusy()) names.push_back(e.name);
    return names;
}

} // namespace eng
