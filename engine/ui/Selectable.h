#pragma once
// Base of the controls a player presses (Button, Toggle): interactable flag (combined with the
// canvas groups above), normal/pressed/disabled state, and an optional colour tint of a target
// graphic that follows the state.
#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace eng {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class State { Normal, Pressed, Disabled };
    enum class Transition { None, ColorTint };

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    // Interactable and allowed by every canvas group above.
    bool IsInteractable() const;
    State CurrentState() const;
    bool IsPressed() const { return m_pressed; }

    Graphic* TargetGraphic() const { return m_target.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    void SetTransition(Transition transition) { m_transition = transition; }
    void SetColors(Color normal, Color pressed, Color disabled);

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void ApplyState();

private:
    Ref<Graphic> m_target;
    Transition m_transition = Transition::None;
    Color m_normal = Color::White();
    Color m_pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color m_disabled{0.78f, 0.78f, 0.78f, 0.5f};
    bool m_interactable = true;
    bool m_pressed = false;
};

} // namespace eng
