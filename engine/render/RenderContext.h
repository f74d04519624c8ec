#pragma once
// What a drawable component receives: the renderer, the world matrix of the object being drawn,
// and the stacks of group alpha and clip rectangles that masks and canvas groups push.
// Helpers take rectangles in the object's local space (the RectTransform's GetRect()).
#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <optional>
#include <vector>

namespace eng {

class RenderContext {
public:
    // `screenWidth`/`screenHeight`: the world size of the screen (Screen's size); output pixels
    // may differ (a high-dpi window), the context scales.
    RenderContext(Renderer& renderer, int screenWidth, int screenHeight);

    Renderer& GetRenderer() { return m_renderer; }
    const Matrix4& World() const { return m_world; }
    void SetWorld(const Matrix4& world) { m_world = world; }

    // Product of the pushed group alphas.
    float Alpha() const { return m_alpha.empty() ? 1.0f : m_alpha.back(); }
    void PushAlpha(float alpha);
    void PopAlpha();
    // Clips to a world-space rectangle (intersected with the current clip).
    void PushClip(const Rect& worldRect);
    void PopClip();
    // Whether a world rect is entirely clipped away.
    bool IsClippedOut(const Rect& worldRect) const;

    // Draws `source` of `texture` over a local rect of the current object, tinted.
    void DrawTexture(const Texture* texture, const PixelRect& source, const Rect& localRect, Color tint);
    void DrawSprite(const Sprite& sprite, const Rect& localRect, Color tint);
    // A nine-slice sprite: corners keep their size (scaled by `borderScale`), edges stretch.
    void DrawSpriteSliced(const Sprite& sprite, const Rect& localRect, Color tint, float borderScale = 1.0f);
    void FillRect(const Rect& localRect, Color color);
    // World point -> output pixel.
    Vector2 ToOutput(Vector3 world) const;
    Rect WorldToOutputRect(const Rect& worldRect) const;

private:
    Renderer& m_renderer;
    Matrix4 m_world;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    int m_screenHeight = 0;
    std::vector<float> m_alpha;
    std::vector<Rect> m_clips; // output pixels, y down
};

} // namespace eng
