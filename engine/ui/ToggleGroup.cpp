/*
 * Keeps a list of toggles and switches the others off when one turns on. Toggles add and remove
 * themselves, and report through NotifyToggleOn.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace eng {

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : m_toggles)
        if (t->IsOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allow = m_allowSwitchOff;
    // Lifted for the loop because SetIsOn would otherwise refuse to switch off the active toggle.
    m_allowSwitchOff = true;
    const std::vector<Toggle*> toggles = m_toggles;
    for (Toggle* t : toggles) t->SetIsOn(false, notify);
    m_allowSwitchOff = allow;
}

void ToggleGroup::OnDestroy() {
    // Resets the link directly, since SetGroup would call Unregister and change the list during
    // the loop.
    for (Toggle* t : m_toggles) t->m_group.Reset();
    m_toggles.clear();
}

void ToggleGroup::Register(Toggle* toggle) {
    if (std::find(m_toggles.begin(), m_toggles.end(), toggle) == m_toggles.end()) m_toggles.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    m_toggles.erase(std::remove(m_toggles.begin(), m_toggles.end(), toggle), m_toggles.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // A copy, because a change listener may add or remove toggles meanwhile.
    const std::vector<Toggle*> toggles = m_toggles;
    for (Toggle* t : toggles)
        if (t != toggle) t->SetIsOnDirect(false, notify);
}

} // namespace eng
