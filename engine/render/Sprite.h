#pragma once
// A rectangle of a texture, with its pixel density and nine-slice borders.
#include "engine/core/Vector2.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace eng {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0; // origin at the top left of the texture
};

struct SpriteBorder {
    float left = 0, top = 0, right = 0, bottom = 0; // in texture pixels
    bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

class Sprite {
public:
    Sprite() = default;
    Sprite(std::string name, std::shared_ptr<Texture> texture, PixelRect rect, float pixelsPerUnit = 1.0f,
           SpriteBorder border = {});
    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name, float pixelsPerUnit = 1.0f);

    const std::string& Name() const { return m_name; }
    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    const PixelRect& Rect() const { return m_rect; }
    float PixelsPerUnit() const { return m_pixelsPerUnit; }
    const SpriteBorder& Border() const { return m_border; }
    // Size in world units (pixels of the reference canvas).
    Vector2 Size() const { return {m_rect.w / m_pixelsPerUnit, m_rect.h / m_pixelsPerUnit}; }

private:
    std::string m_name;
    std::shared_ptr<Texture> m_texture;
    PixelRect m_rect;
    float m_pixelsPerUnit = 1.0f;
    SpriteBorder m_border;
};

} // namespace eng
