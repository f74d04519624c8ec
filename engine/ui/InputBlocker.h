#pragma once
// While active, swallows every pointer event below it in draw order, wherever it lands: put it
// on an object drawn above everything (a root with a high sorting order) and switch the object
// on during long animations. Nothing reacts to the swallowed events, except when a short hold
// asks for it (ReplayRecentTap): then a tap made less than ReplayWindow seconds before the
// blocker lifts is played again right after it lifts, so a quick tap at the end of a short
// animation (the stock just after an undo) is not lost. Older taps stay swallowed.
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RaycastTarget.h"

#include <optional>

#include <string>

namespace eng {

class GameObject;

class InputBlocker : public Component, public RaycastTarget, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr double ReplayWindow = 0.35;

    bool IsRaycastTarget() const override { return true; }
    // Full screen: the rect is not consulted, so it also covers a screen that just grew.
    bool RaycastContains(Vector2, const Rect&) const override { return true; }

    // A new root object stretched over the screen, drawn above everything with `sortingOrder`,
    // carrying an InputBlocker; starts inactive unless `active`.
    static GameObject* Create(std::string name, int sortingOrder, bool active = false);

    // For the coming lift only: play a recent swallowed tap again once the blocker is off.
    void ReplayRecentTap() { m_replay = true; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    struct Tap {
        Vector2 at;
        int pointerId = 0;
        double time = 0.0;
    };
    std::optional<Tap> m_pressed;
    std::optional<Tap> m_tap;
    bool m_replay = false;
};

} // namespace eng
