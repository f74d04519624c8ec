/*
 * Works out rectangles, positions and matrices from anchors, pivot, offsets, scale and rotation.
 * Nothing derived is cached: each query climbs the parents afresh, so a change to an ancestor
 * shows in the next call, at a cost that grows with depth. The setters solve the same formulas
 * backwards for the stored offsets. A root is treated as having an empty parent at the origin.
 */
#include "engine/scene/RectTransform.h"

#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace eng {

RectTransform* RectTransform::Parent() const {
    GameObject* go = GetGameObject();
    if (!go || !go->Parent()) return nullptr;
    return go->Parent()->Transform();
}

// Depth, scale and rotation are left as they are.
void RectTransform::StretchToParent() {
    m_anchorMin = {0, 0};
    m_anchorMax = {1, 1};
    m_pivot = {0.5f, 0.5f};
    m_sizeDelta = {0, 0};
    m_anchoredPosition = {0, 0};
}

void RectTransform::SetSize(Vector2 size) {
    const RectTransform* parent = Parent();
    const Vector2 parentSize = parent ? parent->Size() : Vector2{};
    // Solves the size formula for sizeDelta: with a parent 800 wide and anchors 0.25 to 0.75, a
    // width of 500 stores 500 - 400 = 100.
    m_sizeDelta = size - Vector2::Scale(parentSize, m_anchorMax - m_anchorMin);
}

Rect RectTransform::GetRect() const {
    const RectTransform* parent = Parent();
    Vector2 size = m_sizeDelta;
    if (parent) size += Vector2::Scale(parent->Size(), m_anchorMax - m_anchorMin);
    // The pivot is the origin, so a width of 200 with pivot 0.5 spans -100 to 100.
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = Parent();
    if (!parent) return {};
    const Rect pr = parent->GetRect();
    const Vector2 ref{m_anchorMin.x + (m_anchorMax.x - m_anchorMin.x) * m_pivot.x,
                      m_anchorMin.y + (m_anchorMax.y - m_anchorMin.y) * m_pivot.y};
    // In a parent 800 wide with a centred pivot, pr.x is -400; anchors both at 1 give -400 + 800 =
    // 400, the right edge.
    return {pr.x + pr.width * ref.x, pr.y + pr.height * ref.y};
}

// Must stay in step with GetRect, or walks down the tree will disagree with direct queries.
Rect RectTransform::RectIn(const Rect* parentRect) const {
    Vector2 size = m_sizeDelta;
    if (parentRect) size += Vector2::Scale(parentRect->Size(), m_anchorMax - m_anchorMin);
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Matrix4 RectTransform::LocalMatrixIn(const Rect* parentRect, const Rect& /*ownRect*/) const {
    Vector2 ref{};
    if (parentRect) {
        const Vector2 k{m_anchorMin.x + (m_anchorMax.x - m_anchorMin.x) * m_pivot.x,
                        m_anchorMin.y + (m_anchorMax.y - m_anchorMin.y) * m_pivot.y};
        // Repeats AnchorReference, so parentRect has to be relative to the parent's pivot, as
        // GetRect returns it.
        ref = {parentRect->x + parentRect->width * k.x, parentRect->y + parentRect->height * k.y};
    }
    const Vector2 p = ref + m_anchoredPosition;
    return Matrix4::TRS({p.x, p.y, m_z}, m_localEuler, m_localScale);
}

Vector3 RectTransform::LocalPosition() const {
    const Vector2 p = AnchorReference() + m_anchoredPosition;
    return {p.x, p.y, m_z};
}

void RectTransform::SetLocalPosition(Vector3 p) {
    // Only the offset from the anchors is kept, so a later change of anchors, pivot or parent size
    // can move the object.
    m_anchoredPosition = p.XY() - AnchorReference();
    m_z = p.z;
}

Matrix4 RectTransform::LocalMatrix() const { return Matrix4::TRS(LocalPosition(), m_localEuler, m_localScale); }

Matrix4 RectTransform::LocalToWorldMatrix() const {
    const RectTransform* parent = Parent();
    // The parent's matrix stands on the left, so a point goes through the local transform first.
    return parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vector3 RectTransform::Position() const { return LocalToWorldMatrix().GetTranslation(); }

void RectTransform::SetPosition(Vector3 p) {
    const RectTransform* parent = Parent();
    // Uses the parent's inverse, not this object's own, since a local position is measured in the
    // parent's space.
    SetLocalPosition(parent ? parent->WorldToLocalMatrix().MultiplyPoint(p) : p);
}

Vector3 RectTransform::LossyScale() const {
    const RectTransform* parent = Parent();
    return parent ? Vector3::Scale(parent->LossyScale(), m_localScale) : m_localScale;
}

float RectTransform::WorldRotationZ() const {
    const RectTransform* parent = Parent();
    // The sum is not wrapped: 270 under 180 gives 450.
    return (parent ? parent->WorldRotationZ() : 0.0f) + m_localEuler.z;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = GetRect();
    const Matrix4 m = LocalToWorldMatrix();
    return {m.MultiplyPoint({r.x, r.y, 0}), m.MultiplyPoint({r.x, r.y + r.height, 0}),
            m.MultiplyPoint({r.x + r.width, r.y + r.height, 0}), m.MultiplyPoint({r.x + r.width, r.y, 0})};
}

Rect RectTransform::WorldRect() const {
    const auto c = GetWorldCorners();
    // Starts from a real corner, not zero, so the bounds do not stretch to the origin.
    Vector2 min{c[0].x, c[0].y}, max = min;
    for (const Vector3& p : c) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return Rect::MinMax(min, max);
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    const Matrix4 m = LocalToWorldMatrix();
    // A rect squeezed to nothing (mid-flip) or scaled to zero cannot be hit.
    // Flat rects live at local z = 0, so the xy part of the matrix maps local to screen.
    const float a = m.At(0, 0), b = m.At(0, 1), c = m.At(1, 0), d = m.At(1, 1);
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-6f) return false;
    const float dx = world.x - m.At(0, 3), dy = world.y - m.At(1, 3);
    // Inverts the 2x2 part after removing the translation: at scale 2 and offset 100, world x 120
    // gives dx 20 and local x 2 * 20 / 4 = 10.
    const Vector2 local{(d * dx - b * dy) / det, (a * dy - c * dx) / det};
    return GetRect().Contains(local);
}

} // namespace eng
