#pragma once
// Every game object has one RectTransform (its first component). The model is the usual one of
// interface rectangles:
//   size of the rect       = parent size * (anchorMax - anchorMin) + sizeDelta
//   anchor reference point = lerp(anchorMin, anchorMax, pivot) inside the parent rect
//   anchoredPosition       = the pivot's offset from that reference point
//   localPosition (x, y)   = the pivot relative to the parent's pivot; z orders overlapping things
// A root (no parent) has a zero-size parent at the origin, so its localPosition is anchoredPosition.
// World space is in pixels with y up and the origin at the lower left of the screen.
// Rotation is Euler degrees (z first, then x, then y); since drawing is orthographic onto the xy
// plane, a turn about y shows as a horizontal squeeze by cos(angle) (the card flip).
#include "engine/core/Matrix4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

#include <array>

namespace eng {

class RectTransform final : public Component {
public:
    RectTransform* Parent() const;

    Vector2 AnchorMin() const { return m_anchorMin; }
    Vector2 AnchorMax() const { return m_anchorMax; }
    Vector2 Pivot() const { return m_pivot; }
    Vector2 SizeDelta() const { return m_sizeDelta; }
    Vector2 AnchoredPosition() const { return m_anchoredPosition; }
    void SetAnchorMin(Vector2 v) { m_anchorMin = v; }
    void SetAnchorMax(Vector2 v) { m_anchorMax = v; }
    void SetAnchors(Vector2 min, Vector2 max) { m_anchorMin = min; m_anchorMax = max; }
    void SetPivot(Vector2 v) { m_pivot = v; }
    void SetSizeDelta(Vector2 v) { m_sizeDelta = v; }
    void SetAnchoredPosition(Vector2 v) { m_anchoredPosition = v; }
    // Stretch to fill the parent exactly (anchors 0..1, no size delta, centred).
    void StretchToParent();
    // Sets the rect's size keeping the anchors (adjusts sizeDelta).
    void SetSize(Vector2 size);

    // The rect in local space, relative to the pivot.
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }

    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 p);
    Vector3 Position() const; // world
    void SetPosition(Vector3 p);

    Vector3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s) { m_localScale = s; }
    Vector3 LossyScale() const;
    Vector3 LocalEulerAngles() const { return m_localEuler; }
    void SetLocalEulerAngles(Vector3 e) { m_localEuler = e; }
    // Sum of the z rotations up the tree (world z angle for flat objects).
    float WorldRotationZ() const;

    Matrix4 LocalMatrix() const;
    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const { return LocalToWorldMatrix().InverseAffine(); }
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorldMatrix().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocalMatrix().MultiplyPoint(world); }

    // Corners in world space: lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The axis-aligned bounds of the world corners (what overlap queries and taps use).
    Rect WorldRect() const;
    // Whether a world point falls inside the (possibly rotated or squeezed) rect.
    bool ContainsWorldPoint(Vector2 world) const;

    // The same computations given the parent's rect (nullptr for a root), for walks that go
    // down the tree and already know it.
    Rect RectIn(const Rect* parentRect) const;
    Matrix4 LocalMatrixIn(const Rect* parentRect, const Rect& ownRect) const;

private:
    Vector2 AnchorReference() const; // in the parent's local space
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    Vector2 m_anchoredPosition{};
    float m_z = 0.0f;
    Vector3 m_localScale = Vector3::One();
    Vector3 m_localEuler{};
};

} // namespace eng
