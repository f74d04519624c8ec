#pragma once
// An on/off control. A click flips it (within a group: see ToggleGroup); onValueChanged reports
// every change of state. The optional `graphic` object is shown exactly while it is on.
#include "engine/scene/Ref.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

class GameObject;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    ~Toggle() override;

    bool IsOn() const { return m_isOn; }
    // Sets the state; raises onValueChanged when it changes and `notify` is set. In a group that
    // does not allow switching off, turning off the only toggle that is on is refused.
    void SetIsOn(bool on, bool notify = true);

    GameObject* GetGraphic() const { return m_graphic.Get(); }
    void SetGraphic(GameObject* graphic);
    ToggleGroup* Group() const { return m_group.Get(); }
    void SetGroup(ToggleGroup* group);

    Event<bool>& OnValueChanged() { return m_onValueChanged; }
    void OnPointerClick(PointerEventData& data) override;

private:
    friend class ToggleGroup;
    void SetIsOnDirect(bool on, bool notify);
    void UpdateGraphic();

    bool m_isOn = false;
    Ref<GameObject> m_graphic;
    Ref<ToggleGroup> m_group;
    Event<bool> m_onValueChanged;
};

} // namespace eng
