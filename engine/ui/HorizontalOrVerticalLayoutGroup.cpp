/*
 * Lays children along a main axis in two passes: the first gives each child a slot and adds up the
 * total, the second walks a cursor through the slots and places the children. The same code serves
 * rows and columns by picking x or y through an axis index. Fitting to content resizes the group
 * before the slots are worked out.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/scene/RectTransform.h"

#include <algorithm>

namespace eng {

void HorizontalOrVerticalLayoutGroup::ArrangeChildren(const std::vector<RectTransform*>& input) {
    // Reversal works on a copy, since the caller's list is const.
    std::vector<RectTransform*> children = input;
    if (m_reverse) std::reverse(children.begin(), children.end());
    const int n = static_cast<int>(children.size());
    const int main = m_vertical ? 1 : 0;
    auto axis = [](Vector2 v, int a) { return a == 0 ? v.x : v.y; };

    const bool controlMain = m_vertical ? m_controlHeight : m_controlWidth;
    const bool controlCross = m_vertical ? m_controlWidth : m_controlHeight;
    const bool expandMain = m_vertical ? m_expandHeight : m_expandWidth;
    const bool expandCross = m_vertical ? m_expandWidth : m_expandHeight;

    Vector2 inner = InnerSize();
    float used = 0.0f;
    for (RectTransform* c : children) used += axis(c->Size(), main);
    const float spacingTotal = n > 1 ? m_spacing * static_cast<float>(n - 1) : 0.0f;

    // Skipped when children are stretched to share the group's length, because their size then
    // comes from the group and cannot also decide it.
    if (m_fitContent && !(controlMain && expandMain)) {
        const RectOffset pad = Padding();
        Vector2 size = GetTransform()->Size();
        if (m_vertical) size.y = used + spacingTotal + pad.Vertical();
        else size.x = used + spacingTotal + pad.Horizontal();
        GetTransform()->SetSize(size);
        inner = InnerSize();
    }
    const float innerMain = axis(inner, main);
    const float innerCross = axis(inner, 1 - main);

    // Slot sizes on the main axis.
    std::vector<float> slot(static_cast<std::size_t>(n));
    // With 320 of room, 3 children and spacing 10, each share is (320 - 20) / 3 = 100. It stops at
    // zero when the spacing alone exceeds the room.
    const float share = n > 0 ? std::max(0.0f, (innerMain - spacingTotal) / static_cast<float>(n)) : 0.0f;
    float total = spacingTotal;
    for (int i = 0; i < n; ++i) {
        const float own = axis(children[static_cast<std::size_t>(i)]->Size(), main);
        float s = own;
        // An uncontrolled child longer than its share keeps its own length, so the slots can add
        // up to more than the room. Without expansion the slot is simply the child's current size.
        if (expandMain) s = controlMain ? share : std::max(own, share);
        slot[static_cast<std::size_t>(i)] = s;
        total += s;
    }

    const float alignMain = m_vertical ? VerticalFractionFromTop(ChildAlignment()) : HorizontalFraction(ChildAlignment());
    const float alignCross = m_vertical ? HorizontalFraction(ChildAlignment()) : VerticalFractionFromTop(ChildAlignment());
    // Spare room goes before the first child by the alignment fraction: 50 spare at 0.5 starts at
    // 25. If the slots overflow, the start is negative for fractions above zero.
    float cursor = (innerMain - total) * alignMain;
    for (int i = 0; i < n; ++i) {
        RectTransform* c = children[static_cast<std::size_t>(i)];
        const Vector2 own = c->Size();
        const float s = slot[static_cast<std::size_t>(i)];
        const float mainSize = controlMain ? s : axis(own, main);
        // The cross size changes only when control and expansion are both on.
        const float crossSize = (controlCross && expandCross) ? innerCross : axis(own, 1 - main);
        const float mainPos = cursor + (s - mainSize) * alignMain;
        const float crossPos = (innerCross - crossSize) * alignCross;
        if (m_vertical) PlaceChild(c, crossPos, mainPos, crossSize, mainSize);
        else PlaceChild(c, mainPos, crossPos, mainSize, crossSize);
        // Advances by the slot, not the child, so a child aligned inside a wider slot does not
        // pull the next one closer.
        cursor += s + m_spacing;
    }
}

} // namespace eng
