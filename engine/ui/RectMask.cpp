/*
 * Limits drawing and pointer hits to an object's rectangle. BeginChildren and EndChildren bracket
 * the drawing of the children with a matching push and pop on the render context, while
 * EffectiveClip works out the combined clip without any drawing.
 */
#include "engine/ui/RectMask.h"

#include "engine/render/RenderContext.h"
#include "engine/scene/GameObject.h"

namespace eng {

bool RectMask::ClipContains(Vector2 screenPoint) const { return GetTransform()->ContainsWorldPoint(screenPoint); }

Rect RectMask::ClipRect() const { return GetTransform()->WorldRect(); }

// A disabled mask still pushes (the whole screen would do) so Begin/End stay paired.
void RectMask::BeginChildren(RenderContext& context) {
    if (IsEnabled()) context.PushClip(ClipRect());
    else context.PushAlpha(1.0f);
}

void RectMask::EndChildren(RenderContext& context) {
    if (IsEnabled()) context.PopClip();
    else context.PopAlpha();
}

// Walks from the object up through its parents, narrowing the result at each enabled mask. Spans 0
// to 100 and 60 to 200 on one axis leave 60 to 100.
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
