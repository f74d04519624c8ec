/*
 * Keeps a follower object at the cursor of a spline: setting the spline, ratio or follower ends in
 * Place, which takes the cursor's local point to world space and moves the follower there.
 */
#include "engine/spline/SplineCurve.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

#include <algorithm>

namespace eng {

void SplineCurve::SetSpline(Spline spline) {
    m_spline = std::move(spline);
    Place();
}

void SplineCurve::SetCursorRatio(float ratio) {
    m_ratio = std::clamp(ratio, 0.0f, 1.0f);
    Place();
}

Vector3 SplineCurve::CursorWorldPosition() const {
    const Vector2 local = m_spline.PointAtRatio(m_ratio);
    return GetTransform()->TransformPoint({local.x, local.y, 0.0f});
}

void SplineCurve::SetFollower(GameObject* follower) {
    m_follower = follower;
    Place();
}

void SplineCurve::Place() {
    GameObject* follower = m_follower.Get();
    // A follower may be set before the spline; it stays where it is until there are points.
    if (!follower || m_spline.Empty()) return;
    RectTransform* t = follower->Transform();
    const Vector3 p = CursorWorldPosition();
    t->SetPosition({p.x, p.y, t->Position().z});
}

} // namespace eng
