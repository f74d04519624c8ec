/*
 * Renders a string to a texture through the font and places it in the object's rectangle. Draw
 * picks the glyph size from the current output scale, then divides the texture's pixel size by
 * that scale to return to local units. PreferredSize does the same conversion with a scale given
 * by the caller and draws nothing.
 */
#include "engine/ui/Text.h"

#include "engine/render/Font.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// The fraction is 0, 0.5 or 1, so the thresholds only need to separate those three values.
TextAlign LineAlign(TextAnchor a) {
    const float h = HorizontalFraction(a);
    return h < 0.25f ? TextAlign::Left : (h > 0.75f ? TextAlign::Right : TextAlign::Center);
}
} // namespace

Vector2 Text::PreferredSize(float pixelsPerUnit) const {
    const int pixelSize = std::max(1, static_cast<int>(std::lround(m_fontSize * pixelsPerUnit)));
    std::shared_ptr<Font> font = Font::Get(m_family, pixelSize);
    if (!font || m_text.empty()) return {};
    const int wrapWidth = m_wrap ? static_cast<int>(GetTransform()->Size().x * pixelsPerUnit) : 0;
    std::shared_ptr<Texture> texture = font->Render(m_text, std::max(0, wrapWidth), LineAlign(m_alignment), m_bold);
    if (!texture) return {};
    return {texture->Width() / pixelsPerUnit, texture->Height() / pixelsPerUnit};
}

void Text::Draw(RenderContext& context) {
    if (m_text.empty()) return;
    const Rect rect = GetTransform()->GetRect();
    // Output pixels per local unit, from how the object's matrix maps a unit upwards.
    const Vector2 o0 = context.ToOutput(context.World().MultiplyPoint({0, 0, 0}));
    // Using the distance between the two mapped points keeps the scale right for a rotated object
    // as well.
    const Vector2 o1 = context.ToOutput(context.World().MultiplyPoint({0, 1, 0}));
    // The lower limit keeps the divisions below finite when the object is scaled to nothing.
    const float scale = std::max(1e-3f, Vector2::Distance(o0, o1));
    const int pixelSize = std::clamp(static_cast<int>(std::lround(m_fontSize * scale)), 1, 1024);
    std::shared_ptr<Font> font = Font::Get(m_family, pixelSize);
    if (!font) {
        context.FillRect(rect, GetColor().WithAlpha(GetColor().a * 0.25f));
        return;
    }
    // Zero is what is passed for no wrapping, so a very narrow wrapping rectangle is held at 1
    // pixel.
    const int wrapWidth = m_wrap ? std::max(1, static_cast<int>(rect.width * scale)) : 0;
    std::shared_ptr<Texture> texture = font->Render(m_text, wrapWidth, LineAlign(m_alignment), m_bold);
    if (!texture) return;
    // At scale 1.5 a font size of 40 is rendered at 60 pixels, and a texture 300 pixels wide takes
    // 200 local units.
    const float w = texture->Width() / scale, h = texture->Height() / scale;
    const float x = rect.x + (rect.width - w) * HorizontalFraction(m_alignment);
    // Measured from the top: upper = 0, lower = 1.
    const float y = rect.y + rect.height - h - (rect.height - h) * VerticalFractionFromTop(m_alignment);
    // Whole output pixels keep glyph edges crisp.
    context.DrawTexture(texture.get(), PixelRect{0, 0, texture->Width(), texture->Height()}, Rect{x, y, w, h},
                        GetColor());
}

} // namespace eng
