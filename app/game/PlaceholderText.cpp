/*
 * Renders the text with its font into a texture limited to the rect's width, then draws that
 * texture in the middle of the rect.
 */
#include "app/game/PlaceholderText.h"

#include "engine/render/RenderContext.h"
#include "engine/scene/RectTransform.h"

namespace solitaire {

void PlaceholderText::Draw(eng::RenderContext& context) {
    auto font = eng::Font::Get(family, size);
    const eng::Rect rect = GetTransform()->GetRect();
    if (!font) {
        context.FillRect(rect, eng::Color::Magenta()); // no font: show where the text would be
        return;
    }
    auto texture = font->Render(text, int(rect.width), eng::TextAlign::Center);
    if (!texture) return;
    const float w = float(texture->Width()), h = float(texture->Height());
    // Half the spare room goes on each side: a texture 300 wide in a rect 400 wide starts 50 in.
    const eng::Rect at{rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
    context.DrawTexture(texture.get(), {0, 0, texture->Width(), texture->Height()}, at, color);
}

} // namespace solitaire
