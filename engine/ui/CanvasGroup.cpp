/*
 * Applies group settings in two ways. While drawing, a group pushes its alpha before the children
 * and pops it afterwards. For queries, the static methods walk up from an object and combine the
 * enabled groups they meet, caching nothing, so a changed setting shows in the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/render/RenderContext.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace eng {

void CanvasGroup::SetAlpha(float alpha) { m_alpha = std::clamp(alpha, 0.0f, 1.0f); }

// A disabled group still pushes 1, because EndChildren pops unconditionally.
void CanvasGroup::BeginChildren(RenderContext& context) { context.PushAlpha(IsEnabled() ? m_alpha : 1.0f); }

void CanvasGroup::EndChildren(RenderContext& context) { context.PopAlpha(); }

namespace {
// Calls f(group) for each enabled group from `object` upwards, until one ignores its parents.
template <typename F>
void ForEachGroup(const GameObject* object, F&& f) {
    for (const GameObject* go = object; go; go = go->Parent()) {
        for (CanvasGroup* group : go->GetComponents<CanvasGroup>()) {
            // Skipped before its flags are read, so a disabled group cannot stop the walk either.
            if (!group->IsEnabled()) continue;
            if (!f(*group)) return;
            if (group->IgnoreParentGroups()) return;
        }
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Nested alphas of 0.5 and 0.4 give 0.2.
        alpha *= g.GetAlpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* object) {
    bool result = true;
    // The first group that says no ends the walk with false.
    ForEachGroup(object, [&](const CanvasGroup& g) {
        result = g.Interactable();
        return result;
    });
    return result;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        result = g.BlocksRaycasts();
        return result;
    });
    return result;
}

} // namespace eng
