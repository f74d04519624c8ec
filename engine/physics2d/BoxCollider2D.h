#pragma once
// A box touch area on a scene object, found by the overlap queries of Physics2D. Its layer and
// tag are its object's. By default the box is the object's rect; a size set explicitly replaces
// it, centred on the pivot. The offset moves the box in the object's local space.
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"

namespace eng {

class BoxCollider2D final : public Component {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vector2 size) : m_size(size), m_hasSize(true) {}

    // The size in local units (the rect's size unless set).
    Vector2 Size() const;
    void SetSize(Vector2 size) {
        m_size = size;
        m_hasSize = true;
    }
    // Go back to following the object's rect.
    void UseRectSize() { m_hasSize = false; }
    Vector2 Offset() const { return m_offset; }
    void SetOffset(Vector2 offset) { m_offset = offset; }

    // The box in the object's local space (relative to its pivot).
    Rect LocalBox() const;
    // The axis-aligned bounds of the box in world space (rotation, scale and flips included).
    Rect WorldBounds() const;

    int Layer() const;
    bool CompareTag(std::string_view tag) const;

private:
    Vector2 m_size{};
    Vector2 m_offset{};
    bool m_hasSize = false;
};

} // namespace eng
