/*
 * Hands the sprite, its object's rect and the tint to the render context; without a sprite, both
 * methods do nothing.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderContext.h"
#include "engine/scene/RectTransform.h"

namespace eng {

void SpriteRenderer::Draw(RenderContext& context) {
    if (!m_sprite) return;
    context.DrawSprite(*m_sprite, GetTransform()->GetRect(), m_color);
}

void SpriteRenderer::SetNativeSize() {
    if (m_sprite) GetTransform()->SetSize(m_sprite->Size());
}

} // namespace eng
