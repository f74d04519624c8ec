#pragma once
// A line or block of text for the placeholder scene, drawn centred in its rect.
#include "engine/core/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/Font.h"

#include <string>

namespace solitaire {

class PlaceholderText : public eng::Drawable {
public:
    std::string text;
    std::string family = "DejaVuSans";
    int size = 48;
    eng::Color color = eng::Color::White();

    void Draw(eng::RenderContext& context) override;
};

} // namespace solitaire
