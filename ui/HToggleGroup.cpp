/*
 * Keeps the selection in lastHToggle: the pointer form of ToggleClick finds the index, and the
 * index form switches the old toggle off and the new one on before raising the event. Group and
 * toggles point at each other with raw pointers, so each side clears the other's when it is
 * destroyed.
 */
#include "ui/HToggleGroup.h"

#include "engine/core/Log.h"
#include "ui/HToggle.h"

#include <algorithm>

void HToggleGroup::Awake() {
    // Toggles learn their group here, so the list has to be filled before Awake; a toggle without
    // a group ignores taps.
    for (HToggle* toggle : hToggles) {
        if (!toggle) continue;
        toggle->hToggleGroup = this;
        toggle->ChangeStatus(false);
    }
}

void HToggleGroup::OnDestroy() {
    for (HToggle* toggle : hToggles)
        if (toggle && toggle->hToggleGroup == this) toggle->hToggleGroup = nullptr;
    hToggles.clear();
    lastHToggle = nullptr;
}

void HToggleGroup::ToggleClick(int index, bool isActionClick, bool invokeAction) {
    if (index < 0 || index >= static_cast<int>(hToggles.size()) || !hToggles[static_cast<std::size_t>(index)]) {
        eng::Log::Warning("HToggleGroup: no toggle at index {} (of {})", index, hToggles.size());
        return;
    }
    HToggle* toggle = hToggles[static_cast<std::size_t>(index)];
    // With 0 chosen, a tap on 2 turns 0 off, stores and shows 2, then raises (2, true). The choice
    // is stored first, so a handler calling ToggleClick again sees it.
    if (toggle != lastHToggle) {
        if (lastHToggle) lastHToggle->ChangeStatus(false);
        lastHToggle = toggle;
        toggle->ChangeStatus(true);
        if (invokeAction) ToggleClickAction.Raise(index, isActionClick);
        return;
    }
    if (invokeAction && isAllWayInvokeAction) ToggleClickAction.Raise(index, isActionClick);
}

void HToggleGroup::ToggleClick(HToggle* toggle, bool isActionClick, bool invokeAction) {
    const auto it = std::find(hToggles.begin(), hToggles.end(), toggle);
    // Null needs its own test because Forget leaves null entries, which the search would match.
    if (!toggle || it == hToggles.end()) {
        eng::Log::Warning("HToggleGroup: the toggle is not in this group");
        return;
    }
    ToggleClick(static_cast<int>(it - hToggles.begin()), isActionClick, invokeAction);
}

void HToggleGroup::DisableToggle(int index, bool isDisable) {
    if (index < 0 || index >= static_cast<int>(hToggles.size()) || !hToggles[static_cast<std::size_t>(index)]) {
        eng::Log::Warning("HToggleGroup: no toggle at index {} to disable", index);
        return;
    }
    hToggles[static_cast<std::size_t>(index)]->DisableToggle(isDisable);
}

void HToggleGroup::Forget(HToggle* toggle) {
    if (lastHToggle == toggle) lastHToggle = nullptr;
    // Kept in place as null so the other toggles keep their indices.
    for (HToggle*& t : hToggles)
        if (t == toggle) t = nullptr;
}
