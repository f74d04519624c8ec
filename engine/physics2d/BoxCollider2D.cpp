/*
 * Works out a collider's box in local space and turns it into the upright world rectangle that
 * overlap queries test. Nothing is cached: the transform is read on each call, so a moved object
 * needs no update here. Without a transform or object, plain defaults are returned.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

#include <algorithm>

namespace eng {

Vector2 BoxCollider2D::Size() const {
    if (m_hasSize) return m_size;
    const RectTransform* t = GetTransform();
    return t ? t->Size() : Vector2{};
}

Rect BoxCollider2D::LocalBox() const {
    const RectTransform* t = GetTransform();
    // Size 4 x 2 with offset (1, 0) gives x -1, y -1, width 4, height 2.
    if (m_hasSize || !t) return {m_offset.x - m_size.x * 0.5f, m_offset.y - m_size.y * 0.5f, m_size.x, m_size.y};
    Rect r = t->GetRect();
    r.x += m_offset.x;
    r.y += m_offset.y;
    return r;
}

Rect BoxCollider2D::WorldBounds() const {
    const RectTransform* t = GetTransform();
    const Rect box = LocalBox();
    if (!t) return box;
    const Matrix4 m = t->LocalToWorldMatrix();
    // Rotation can make any corner the outermost: a 2 x 2 box turned 45 degrees gets bounds about
    // 2.83 wide.
    const Vector3 corners[4] = {m.MultiplyPoint({box.x, box.y, 0}), m.MultiplyPoint({box.x, box.y + box.height, 0}),
                                m.MultiplyPoint({box.x + box.width, box.y + box.height, 0}),
                                m.MultiplyPoint({box.x + box.width, box.y, 0})};
    Vector2 min = corners[0].XY(), max = min;
    for (const Vector3& c : corners) {
        min = {std::min(min.x, c.x), std::min(min.y, c.y)};
        max = {std::max(max.x, c.x), std::max(max.y, c.y)};
    }
    return Rect::MinMax(min, max);
}

int BoxCollider2D::Layer() const {
    const GameObject* go = GetGameObject();
    return go ? go->Layer() : 0;
}

bool BoxCollider2D::CompareTag(std::string_view tag) const {
    const GameObject* go = GetGameObject();
    return go && go->CompareTag(tag);
}

} // namespace eng
