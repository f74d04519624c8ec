/*
 * Builds sprites from a given rectangle of a texture or from the whole texture.
 */
#include "engine/render/Sprite.h"

namespace eng {

// A density of zero or less becomes 1, because Size() divides by it.
Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, PixelRect rect, float pixelsPerUnit, SpriteBorder border)
    : m_name(std::move(name)), m_texture(std::move(texture)), m_rect(rect),
      m_pixelsPerUnit(pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f), m_border(border) {}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name, float pixelsPerUnit) {
    PixelRect rect;
    // A null texture leaves an empty rect.
    if (texture) rect = {0, 0, texture->Width(), texture->Height()};
    return std::make_shared<Sprite>(std::move(name), std::move(texture), rect, pixelsPerUnit);
}

} // namespace eng
