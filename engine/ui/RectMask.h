#pragma once
// Clips everything below its object to its rect: drawing (the renderer's clip rect) and input
// (the pointer router ignores hits outside it). Nested masks clip to their intersection.
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Drawable.h"

#include <optional>

namespace eng {

class GameObject;

class RectMask : public Drawable {
public:
    void Draw(RenderContext&) override {}
    void BeginChildren(RenderContext& context) override;
    void EndChildren(RenderContext& context) override;
    bool WrapsChildren() const override { return true; }

    // Whether a screen point is inside this mask's rect.
    bool ClipContains(Vector2 screenPoint) const;
    // Its rect in screen space (axis-aligned bounds).
    Rect ClipRect() const;
    // The intersection of the enabled masks on `object` and its ancestors, or nullopt if none.
    static std::optional<Rect> EffectiveClip(const GameObject* object);
};

} // namespace eng
