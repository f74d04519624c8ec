#pragma once
// A single choice among toggles. ToggleClickAction(index, isActionClick) reports a change of
// choice (isActionClick: it came from the player's tap); with isAllWayInvokeAction a tap on
// the toggle already chosen is reported too. Screens use three forms of ToggleClick: a tap
// (true, true), showing the stored choice so the handler runs but knows it was no tap
// (false, true), and showing it silently (false, false).
#include "engine/scene/Component.h"
#include "engine/ui/Event.h"

#include <vector>

class HToggle;

class HToggleGroup : public eng::Component {
public:
    bool isAllWayInvokeAction = false;
    std::vector<HToggle*> hToggles;
    HToggle* lastHToggle = nullptr;
    eng::Event<int, bool> ToggleClickAction;

    void ToggleClick(int index, bool isActionClick, bool invokeAction);
    void ToggleClick(HToggle* toggle, bool isActionClick, bool invokeAction);
    void DisableToggle(int index, bool isDisable);

    // A toggle is going away: forget it (no dangling selection or list entry).
    void Forget(HToggle* toggle);

protected:
    void Awake() override;
    void OnDestroy() override;
};
