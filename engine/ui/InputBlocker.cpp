/*
 * Records the last complete tap the blocker receives and, if a replay was requested, pushes it
 * back into the input queue as a press and a release when the component is disabled.
 */
#include "engine/ui/InputBlocker.h"

#include "engine/core/Application.h"
#include "engine/platform/InputEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRouter.h"

namespace eng {

void InputBlocker::Awake() {
    if (Application* app = Application::Current()) PointerRouter::Of(*app);
}

namespace {
// Unscaled time, so slowing or pausing the game does not stretch the replay window.
double Now() {
    Application* app = Application::Current();
    return app ? app->GetTime().UnscaledTime() : 0.0;
}
} // namespace

void InputBlocker::OnPointerDown(PointerEventData& data) { m_pressed = Tap{data.position, data.pointerId, Now()}; }

void InputBlocker::OnPointerUp(PointerEventData& data) {
    // Only a release by the pointer that pressed makes a tap, timed at the release.
    if (m_pressed && m_pressed->pointerId == data.pointerId) m_tap = Tap{data.position, data.pointerId, Now()};
    m_pressed.reset();
}

void InputBlocker::OnDisable() {
    // Copied and then cleared before the early return, so neither the tap nor the request carries
    // over to a later lift.
    const std::optional<Tap> tap = m_tap;
    const bool replay = m_replay;
    m_tap.reset();
    m_pressed.reset();
    m_replay = false;
    Application* app = Application::Current();
    // A tap released 0.2 seconds ago is replayed, one released 0.5 seconds ago is dropped.
    if (!replay || !tap || !app || Now() - tap->time > ReplayWindow) return;
    // Played at the start of the next frame, to whatever is under the point then.
    for (InputEventType type : {InputEventType::PointerDown, InputEventType::PointerUp}) {
        InputEvent e;
        e.type = type;
        e.position = tap->at;
        e.pointerId = tap->pointerId;
        app->GetInput().Push(e);
    }
}

GameObject* InputBlocker::Create(std::string name, int sortingOrder, bool active) {
    GameObject* go = GameObject::Create(std::move(name));
    go->SetSortingOrder(sortingOrder);
    go->AddComponent<Canvas>();
    go->AddComponent<InputBlocker>();
    go->SetActive(active);
    return go;
}

} // namespace eng
