#pragma once
// TrueType fonts by family file name ("DejaVuSans", "DejaVuSans-Bold") and pixel size, found on a
// search path: the resources' "fonts" folder, folders in SOLITAIRE_FONT_PATH (colon separated),
// then the system's DejaVu folder. Rendered strings are cached as textures.
#include "engine/core/Vector2.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class TextAlign { Left, Center, Right };

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // A cached font; nullptr and a log line (once) when the family cannot be found or opened.
    static std::shared_ptr<Font> Get(std::string_view family, int pixelSize);
    static void AddSearchPath(std::filesystem::path folder);
    static std::vector<std::filesystem::path> SearchPaths();
    // The file that Get would open for a family, or empty.
    static std::filesystem::path Locate(std::string_view family);
    // Drops cached fonts and strings (tests, and before the text library shuts down).
    static void ClearCache();

    const std::string& Family() const { return m_family; }
    int PixelSize() const { return m_size; }
    int LineHeight() const;
    int Ascent() const;
    // Size in pixels of one line of UTF-8 text.
    Vector2 Measure(std::string_view utf8) const;
    // Whether the font has a glyph for a code point.
    bool HasGlyph(char32_t codePoint) const;
    // White text (tint it when drawing), wrapped at `wrapWidth` pixels when > 0, lines aligned.
    // Cached; an empty string gives nullptr.
    std::shared_ptr<Texture> Render(std::string_view utf8, int wrapWidth = 0, TextAlign align = TextAlign::Left,
                                    bool bold = false) const;

private:
    Font() = default;
    void* m_font = nullptr; // TTF_Font
    std::string m_family;
    int m_size = 0;
};

} // namespace eng
