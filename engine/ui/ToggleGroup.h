#pragma once
// At most one of its toggles is on. Turning one on turns the others off. Without
// allowSwitchOff, clicking the toggle that is on leaves it on (one stays chosen).
#include "engine/scene/Component.h"

#include <vector>

namespace eng {

class Toggle;

class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return m_allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { m_allowSwitchOff = allow; }

    const std::vector<Toggle*>& Toggles() const { return m_toggles; }
    Toggle* ActiveToggle() const;
    bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }
    void SetAllTogglesOff(bool notify = true);

protected:
    void OnDestroy() override;

private:
    friend class Toggle;
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle, bool notify);

    std::vector<Toggle*> m_toggles;
    bool m_allowSwitchOff = false;
};

} // namespace eng
