/*
 * Holds an on/off state, shows it through an optional object and keeps it in line with a group.
 * Requests go through SetIsOn, which applies the group's rules, while SetIsOnDirect changes this
 * toggle alone.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/ToggleGroup.h"

namespace eng {

// The group stores plain pointers, so the toggle must leave the list before it goes away.
Toggle::~Toggle() {
    if (ToggleGroup* g = m_group.Get()) g->Unregister(this);
}

void Toggle::SetGraphic(GameObject* graphic) {
    m_graphic = graphic;
    UpdateGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (m_group.Get() == group) return;
    if (ToggleGroup* old = m_group.Get()) old->Unregister(this);
    m_group = group;
    if (group) {
        group->Register(this);
        // A toggle that joins while on switches the others in the group off.
        if (m_isOn) group->NotifyToggleOn(this, true);
    }
}

void Toggle::SetIsOn(bool on, bool notify) {
    ToggleGroup* group = m_group.Get();
    if (!on && m_isOn && group && !group->AllowSwitchOff() && group->ActiveToggle() == this) return;
    SetIsOnDirect(on, notify);
    // This toggle's own change event comes before the others are switched off.
    if (on && group) group->NotifyToggleOn(this, notify);
}

void Toggle::SetIsOnDirect(bool on, bool notify) {
    if (m_isOn == on) return;
    m_isOn = on;
    UpdateGraphic();
    if (notify) m_onValueChanged.Raise(on);
}

void Toggle::UpdateGraphic() {
    if (GameObject* g = m_graphic.Get()) g->SetActive(m_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

} // namespace eng
