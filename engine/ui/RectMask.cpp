#include "engine/ui/RectMask.h"

#include "engine/scene/GameObject.h"

namespace eng {

bool RectMask::ClipContains(Vector2 screenPoint) const { return GetTransform()->ContainsWorldPoint(screenPoint); }

Rect RectMask::ClipRect() const { return GetTransform()->WorldRect(); }

std::optional<Rect> RectMask::EffectiveClip(const GameObject* object) {
    std::optional<Rect> clip;
    for (const GameObject* go = object; go; go = go->Parent()) {
        const RectMask* mask = go->GetComponent<RectMask>();
        if (!mask || !mask->IsEnabled()) continue;
        const Rect r = mask->ClipRect();
        clip = clip ? Rect::Intersect(*clip, r) : r;
    }
    return clip;
}

} // namespace eng
