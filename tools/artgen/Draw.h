#pragma once
// Small drawing helpers shared by the painters: colours, rounded shapes, suit symbols, text.

#include <cairo.h>

#include <cstdint>
#include <string>

namespace artgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
    static constexpr Rgb Hex(std::uint32_t rgb) {
        return Rgb{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
    }
    Rgb Mix(const Rgb& other, double t) const {
        return Rgb{r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t};
    }
};

void SetColor(cairo_t* cr, const Rgb& c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);

// Suit symbol path centred on (cx, cy), fitting a size x size box; flipped turns it upside down.
// Suits: 0 spade, 1 club (the dark pair), 2 heart, 3 diamond (the red pair).
void SuitPath(cairo_t* cr, int suit, double cx, double cy, double size, bool flipped = false);
void FillSuit(cairo_t* cr, int suit, double cx, double cy, double size, bool flipped = false);

enum class FontStyle { Regular, Bold, CondensedBold };
void SelectFont(cairo_t* cr, FontStyle style, double size);

// Text with its ink box placed: left edge at x and cap top at y (TopLeft), or centred on (x, y).
void TextTopLeft(cairo_t* cr, const std::string& text, double x, double y);
void TextCentred(cairo_t* cr, const std::string& text, double cx, double cy);
double TextInkWidth(cairo_t* cr, const std::string& text);

// Makes sure Cairo's font lookups land on DejaVu: fontconfig first, then Debian's font folder
// (or the folder in SOLITAIRE_FONT_DIR) added as an application font folder. False with a message
// when the fonts cannot be found; drawing with a stand-in font would silently change the art.
bool EnsureDejaVuFonts(std::string& error);

// Frees Cairo's and fontconfig's font caches; call once at the very end (keeps leak checkers quiet).
void ReleaseFontCaches();

}  // namespace artgen
