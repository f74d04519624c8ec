/*
 * Collects the active children afresh on each rebuild and hands them to the subclass's
 * ArrangeChildren. PlaceChild turns right-and-down coordinates into anchored positions. It adds
 * the padding that InnerSize takes off, so callers pass coordinates without it.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace eng {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    const GameObject* go = GetGameObject();
    if (!go) return out;
    for (const auto& child : go->Children())
        if (child->ActiveSelf() && !child->IsDestroying()) out.push_back(child->Transform());
    return out;
}

void LayoutGroup::Rebuild() {
    if (!GetGameObject()) return;
    ArrangeChildren(LayoutChildren());
}

void LayoutGroup::ForceRebuild() {
    GameObject* go = GetGameObject();
    if (!go) return;
    // Deepest groups first: a parent group reads the sizes its child groups settle on.
    std::vector<LayoutGroup*> groups = go->GetComponentsInChildren<LayoutGroup>(true);
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        if (*it != this && (*it)->IsEnabled()) (*it)->Rebuild();
    // Runs last, and even when this group is disabled: the enabled test above covers only the
    // other groups.
    Rebuild();
}

Vector2 LayoutGroup::InnerSize() const {
    const Vector2 size = GetTransform()->Size();
    return {std::max(0.0f, size.x - m_padding.Horizontal()), std::max(0.0f, size.y - m_padding.Vertical())};
}

void LayoutGroup::PlaceChild(RectTransform* child, float x, float y, float w, float h) const {
    child->SetAnchors({0, 1}, {0, 1});
    child->SetSizeDelta({w, h});
    // With padding 10 left and 5 top, a 100 x 40 child at (0, 20) with a centred pivot lands at
    // (60, -45).
    const Vector2 pivot = child->Pivot();
    // Anchor reference (0, 1) is the upper-left corner of this rect; y grows upwards.
    child->SetAnchoredPosition({m_padding.left + x + pivot.x * w, -(m_padding.top + y) - (1.0f - pivot.y) * h});
}

} // namespace eng
