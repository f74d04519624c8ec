/*
 * Tracks whether a control is pressed or usable and tints a graphic to match. Pointer and setter
 * calls change the flags and then run ApplyState, which derives the state afresh from
 * CurrentState, so no separate state value has to be kept in step.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

void Selectable::Awake() {
    // A target set before Awake is kept; otherwise the graphic on the same object is used, if
    // there is one.
    if (!m_target) m_target = GetGameObject()->GetComponent<Graphic>();
    ApplyState();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    m_target = graphic;
    ApplyState();
}

void Selectable::SetInteractable(bool interactable) {
    m_interactable = interactable;
    if (!interactable) m_pressed = false;
    ApplyState();
}

bool Selectable::IsInteractable() const {
    return m_interactable && CanvasGroup::EffectiveInteractable(GetGameObject());
}

// Disabled wins over pressed, so a canvas group that blocks the control hides a press still held.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    return m_pressed ? State::Pressed : State::Normal;
}

void Selectable::SetColors(Color normal, Color pressed, Color disabled) {
    m_normal = normal;
    m_pressedColor = pressed;
    m_disabled = disabled;
    ApplyState();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    m_pressed = true;
    ApplyState();
}

// The press is cleared without asking IsInteractable, so a control blocked while held does not
// stay pressed.
void Selectable::OnPointerUp(PointerEventData&) {
    m_pressed = false;
    ApplyState();
}

void Selectable::OnDisable() {
    m_pressed = false;
    ApplyState();
}

void Selectable::ApplyState() {
    if (m_transition != Transition::ColorTint) return;
    Graphic* g = m_target.Get();
    if (!g) return;
    switch (CurrentState()) {
    case State::Normal: g->SetColor(m_normal); break;
    case State::Pressed: g->SetColor(m_pressedColor); break;
    case State::Disabled: g->SetColor(m_disabled); break;
    }
}

} // namespace eng
