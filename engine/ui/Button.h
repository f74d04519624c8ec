#pragma once
// A pressable control: onClick is raised on a click (down and up on it without dragging away)
// while the button is interactable.
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<>& OnClick() { return m_onClick; }
    void OnPointerClick(PointerEventData& data) override;
    // What a click does, for code and tests that press a button without a pointer.
    void Press();

private:
    Event<> m_onClick;
};

} // namespace eng
