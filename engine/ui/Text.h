#pragma once
// Interface text: UTF-8 (Vietnamese diacritics and the suit symbols included, with the DejaVu
// fonts), drawn in its colour inside its object's rect, aligned by `alignment`, wrapped at the
// rect's width when `wrap` is on (otherwise one line per '\n'). `fontSize` is in reference
// units: the glyphs are rendered at the pixel size they appear on screen, so text stays sharp
// on a tablet canvas scaled up or down.
// A font that cannot be found is logged once and shows as a faint box of the text's colour.
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

#include <string>

namespace eng {

class Text : public Graphic {
public:
    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    const std::string& FontFamily() const { return m_family; }
    void SetFontFamily(std::string family) { m_family = std::move(family); }
    float FontSize() const { return m_fontSize; }
    void SetFontSize(float size) { m_fontSize = size > 1.0f ? size : 1.0f; }
    bool Bold() const { return m_bold; }
    void SetBold(bool bold) { m_bold = bold; }
    TextAnchor Alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment) { m_alignment = alignment; }
    bool Wrap() const { return m_wrap; }
    void SetWrap(bool wrap) { m_wrap = wrap; }

    // Size of the text at `pixelsPerUnit` output pixels per reference unit (1 = reference),
    // wrapped to the rect's width when wrapping; in reference units. Zero without a font.
    Vector2 PreferredSize(float pixelsPerUnit = 1.0f) const;

    // Raycasts are off by default for text: a label over a button must not take its taps.
    Text() { SetRaycastTarget(false); }

    void Draw(RenderContext& context) override;

private:
    std::string m_text;
    std::string m_family = "DejaVuSans";
    float m_fontSize = 40.0f;
    bool m_bold = false;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_wrap = true;
};

} // namespace eng
