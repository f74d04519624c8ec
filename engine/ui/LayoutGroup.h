#pragma once
// Base of the layout groups: places the active children of its object inside its rect, after
// padding, every frame (LateUpdate, before drawing) or at once with ForceRebuild.
// Placed children get anchors and pivot-independent positions from the upper-left corner.
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

#include <vector>

namespace eng {

class RectTransform;

class LayoutGroup : public Component {
public:
    RectOffset Padding() const { return m_padding; }
    void SetPadding(RectOffset padding) { m_padding = padding; }
    TextAnchor ChildAlignment() const { return m_childAlignment; }
    void SetChildAlignment(TextAnchor anchor) { m_childAlignment = anchor; }

    // Lays out this group now, after the groups below it (so their sizes are up to date).
    void ForceRebuild();
    // Lays out this group only.
    void Rebuild();

    // The children that take part: active ones, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;

protected:
    void LateUpdate() override { Rebuild(); }
    virtual void ArrangeChildren(const std::vector<RectTransform*>& children) = 0;

    // Places a child's rect with its upper-left corner at (x, y) measured right and down from the
    // upper-left corner of this group's rect, with size (w, h).
    void PlaceChild(RectTransform* child, float x, float y, float w, float h) const;
    // Inner size (rect minus padding).
    Vector2 InnerSize() const;

private:
    RectOffset m_padding{};
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;
};

} // namespace eng
