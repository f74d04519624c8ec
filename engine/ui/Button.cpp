/*
 * Sends pointer clicks and direct calls through one guarded path.
 */
#include "engine/ui/Button.h"

namespace eng {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    // Code presses obey this too; handlers stay silent.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    m_onClick.Raise();
}

} // namespace eng
