#pragma once
// Something the pointer router can hit: images and texts (Graphic), invisible hit areas and the
// input blocker. The router hits the top-most one in draw order whose shape holds the point.
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace eng {

class RaycastTarget {
public:
    virtual ~RaycastTarget() = default;
    // Whether it takes part in hit testing at all (it must also be active and enabled).
    virtual bool IsRaycastTarget() const = 0;
    // Whether the pointer falls on it: `localPoint` is the screen point in the object's own
    // space (drawing is orthographic, so a turned object is hit where it shows), `localRect` is
    // the object's rect there. By default the rect is the shape.
    virtual bool RaycastContains(Vector2 localPoint, const Rect& localRect) const { return localRect.Contains(localPoint); }
};

} // namespace eng
