#include "engine/platform/Screen.h"

#include <algorithm>

namespace eng {

void Screen::SetOrientationLock(OrientationLock lock) {
    if (m_lock == lock) return;
    m_lock = lock;
    Notify();
}

void Screen::SetSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    Notify();
}

std::uint64_t Screen::AddListener(Listener listener) {
    m_listeners.emplace_back(m_nextId, std::move(listener));
    return m_nextId++;
}

void Screen::RemoveListener(std::uint64_t id) {
    for (auto& [key, fn] : m_listeners)
        if (key == id) fn = nullptr;
}

void Screen::Notify() {
    // Listeners may remove themselves (or others) while being told: walk a copy of the ids and
    // skip any that were removed meanwhile.
    std::vector<std::uint64_t> ids;
    for (const auto& entry : m_listeners) ids.push_back(entry.first);
    for (std::uint64_t id : ids) {
        auto it = std::find_if(m_listeners.begin(), m_listeners.end(), [id](const auto& e) { return e.first == id; });
        if (it == m_listeners.end() || !it->second) continue;
        Listener fn = it->second;
        fn(*this);
    }
    std::erase_if(m_listeners, [](const auto& entry) { return !entry.second; });
}

} // namespace eng
