#pragma once
// Something the pointer router can hit: images and texts (Graphic), invisible hit areas and the
// input blocker. The router hits the top-most one in draw order whose shape holds the point.
#include "engine/core/Vector2.h"

namespace eng {

class RaycastTarget {
public:
    virtual ~RaycastTarget() = default;
    // Whether it takes part in hit testing at all (it must also be active and enabled).
    virtual bool IsRaycastTarget() const = 0;
    // Whether the screen point falls on it.
    virtual bool RaycastContains(Vector2 screenPoint) const = 0;
};

} // namespace eng
