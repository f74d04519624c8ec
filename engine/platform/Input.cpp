/*
 * Turns the queued events into the current frame's list and updates the pointer and back-key state
 * from them in arrival order.
 */
#include "engine/platform/Input.h"

namespace eng {

void Input::BeginFrame() {
    m_frame.clear();
    // Swapping with the cleared list empties the queue and keeps its memory for reuse.
    m_frame.swap(m_queued);
    m_backPressed = false;
    for (const InputEvent& e : m_frame) {
        switch (e.type) {
        case InputEventType::PointerDown:
            m_pointerDown = true;
            m_pointerPosition = e.position;
            break;
        case InputEventType::PointerMove: m_pointerPosition = e.position; break;
        case InputEventType::PointerUp:
            m_pointerDown = false;
            m_pointerPosition = e.position;
            break;
        case InputEventType::Back: m_backPressed = true; break;
        default: break;
        }
    }
}

} // namespace eng
