#pragma once
// A spline laid in its object's local space, with a cursor on it: the cursor sits at a distance
// ratio along the curve (0 start, 1 end, proportional to length), and a follower object, when one
// is given, is kept at the cursor's world position. Moving, turning or scaling the curve's object
// moves the path with it.
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/spline/Spline.h"

namespace eng {

class GameObject;

class SplineCurve : public Component {
public:
    void SetSpline(Spline spline);
    const Spline& GetSpline() const { return m_spline; }

    float CursorRatio() const { return m_ratio; }
    // Moves the cursor (clamped to [0, 1]) and the follower with it at once.
    void SetCursorRatio(float ratio);
    // The cursor's position in world space.
    Vector3 CursorWorldPosition() const;

    // The object carried by the cursor (its z is kept), or none.
    void SetFollower(GameObject* follower);
    GameObject* Follower() const { return m_follower.Get(); }
    void ClearFollower() { m_follower = {}; }

protected:
    // The curve's object may have moved since the cursor did.
    void LateUpdate() override { Place(); }

private:
    void Place();

    Spline m_spline;
    float m_ratio = 0.0f;
    Ref<GameObject> m_follower;
};

} // namespace eng
