#pragma once
// A row or a column of children with spacing between them.
//   controlChildSize: the group sets the children's size on that axis (otherwise they keep theirs)
//   forceExpand:      the spare room is shared out so every child's slot is the same size; a
//                     controlled child fills its slot, an uncontrolled one is aligned inside it
//   fitContent:       the group resizes its own rect along the main axis to what it holds
//                     (padding included), which is what a scroll view's content wants
#include "engine/ui/LayoutGroup.h"

namespace eng {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return m_spacing; }
    void SetSpacing(float spacing) { m_spacing = spacing; }
    void SetControlChildSize(bool width, bool height) { m_controlWidth = width; m_controlHeight = height; }
    void SetChildForceExpand(bool width, bool height) { m_expandWidth = width; m_expandHeight = height; }
    void SetFitContent(bool fit) { m_fitContent = fit; }
    bool ReverseArrangement() const { return m_reverse; }
    void SetReverseArrangement(bool reverse) { m_reverse = reverse; }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}
    void ArrangeChildren(const std::vector<RectTransform*>& children) override;

private:
    bool m_vertical;
    float m_spacing = 0.0f;
    bool m_controlWidth = false;
    bool m_controlHeight = false;
    bool m_expandWidth = false;
    bool m_expandHeight = false;
    bool m_fitContent = false;
    bool m_reverse = false;
};

} // namespace eng
