#pragma once
// An invisible raycast target covering its object's rect: lets a plain object (a card, a drop
// zone) take pointer events without drawing anything.
#include "engine/scene/Component.h"
#include "engine/ui/RaycastTarget.h"

namespace eng {

class HitArea : public Component, public RaycastTarget {
public:
    bool IsRaycastTarget() const override { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }

protected:
    void Awake() override;

private:
    bool m_raycastTarget = true;
};

} // namespace eng
