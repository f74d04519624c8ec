#pragma once
// While active, swallows every pointer event below it in draw order, wherever it lands: put it
// on an object drawn above everything (a root with a high sorting order) and switch the object
// on during long animations. It takes no events itself, so nothing reacts to the swallowed ones.
#include "engine/scene/Component.h"
#include "engine/ui/RaycastTarget.h"

#include <string>

namespace eng {

class GameObject;

class InputBlocker : public Component, public RaycastTarget {
public:
    bool IsRaycastTarget() const override { return true; }
    // Full screen: the rect is not consulted, so it also covers a screen that just grew.
    bool RaycastContains(Vector2, const Rect&) const override { return true; }

    // A new root object stretched over the screen, drawn above everything with `sortingOrder`,
    // carrying an InputBlocker; starts inactive unless `active`.
    static GameObject* Create(std::string name, int sortingOrder, bool active = false);

protected:
    void Awake() override;
};

} // namespace eng
