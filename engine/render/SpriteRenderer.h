#pragma once
// Draws a sprite over its object's rect, tinted. SetNativeSize sizes the rect to the sprite.
#include "engine/core/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace eng {

class SpriteRenderer : public Drawable {
public:
    void Draw(RenderContext& context) override;

    const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    void SetNativeSize();

private:
    std::shared_ptr<Sprite> m_sprite;
    Color m_color = Color::White();
};

} // namespace eng
