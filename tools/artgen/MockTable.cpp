/*
 * Paints and packs one theme's card and UI sprites afresh, then lays out a fixed game position
 * over the theme's background. The layout is worked out from the canvas size and the scaled card
 * size, with separate spacing for portrait and landscape. Sprites are drawn back to front, so the
 * order of the calls decides what covers what.
 */
#include "tools/artgen/MockTable.h"

#include "tools/artgen/BackgroundArt.h"
#include "tools/artgen/CardArt.h"
#include "tools/artgen/UiArt.h"

#include <vector>

namespace artgen {

Canvas RenderMockTable(int themeIndex, bool portrait) {
    const Theme& theme = Themes().at(static_cast<std::size_t>(themeIndex));
    const PackedAtlas cards = PackAtlas("card", "card.png", PaintCardSet(theme), 8 * (kCardWidth + 4));
    const PackedAtlas ui = PackAtlas("ui", "ui.png", PaintUiSet(theme), 1024);

    Canvas canvas = RenderBackground(theme, portrait);
    cairo_t* cr = canvas.Cr();
    const double W = canvas.Width(), H = canvas.Height();
    // Brings sprites from art resolution down to layout size; cw and ch are the card's size as
    // drawn.
    const double s = 1.0 / kArtScale;
    const double cw = kCardWidth * s, ch = kCardHeight * s;

    // Portrait: seven columns across the width. Landscape: the table in the middle of the width.
    const double colGap = portrait ? (W - 7 * cw) / 8 : 26;
    const double left = portrait ? colGap : (W - (7 * cw + 6 * colGap)) / 2;
    const double top = portrait ? 170 : 40;
    auto colX = [&](int c) { return left + c * (cw + colGap); };
    const double downStep = portrait ? 22 : 16, upStep = portrait ? 54 : 40;

    // Top row: stock, waste fan, gap, four foundations.
    DrawSprite(cr, ui, "card_shadow", colX(0) - 8, top - 6, s);
    DrawSprite(cr, cards, "52", colX(0), top, s);
    const int waste[3] = {37, 22, 5};
    // Each waste card sits 48 further right and covers part of the one before. Column 2 holds no
    // pile in this row, which leaves room for the fan.
    for (int i = 0; i < 3; ++i) DrawSprite(cr, cards, std::to_string(waste[i]), colX(1) + i * 48, top, s);
    // Sprite numbers; -1 marks a foundation without cards, drawn with sprite "53".
    const int foundations[4] = {8, 1, -1, 7};
    for (int f = 0; f < 4; ++f) {
        DrawSprite(cr, cards, foundations[f] < 0 ? "53" : std::to_string(foundations[f]), colX(3 + f), top, s);
    }

    // Tableau: pile i has i cards face down, then a short run face up.
    const std::vector<std::vector<int>> faceUp = {
        {50, 45, 42}, {26}, {39, 34, 31, 24}, {}, {19, 12}, {41, 38, 33, 30, 25}, {44}};
    const double pileTop = top + ch + (portrait ? 36 : 24);
    for (int c = 0; c < 7; ++c) {
        double y = pileTop;
        // Column 3 is shown as emptied, with sprite "54", so it skips the face-down cards its
        // index would give it.
        if (c == 3) {
            DrawSprite(cr, cards, "54", colX(c), y, s);
            continue;
        }
        for (int d = 0; d < c; ++d) {
            DrawSprite(cr, cards, "52", colX(c), y, s);
            y += downStep;
        }
        for (std::size_t u = 0; u < faceUp[c].size(); ++u) {
            DrawSprite(cr, cards, std::to_string(faceUp[c][u]), colX(c), y, s);
            // No step follows the last card, so y ends at its top, where the hint frame goes. In
            // portrait, column 5 ends 5 * 22 + 4 * 54 = 326 below pileTop.
            if (u + 1 < faceUp[c].size()) y += upStep;
        }
        if (c == 5) DrawSprite(cr, ui, "hint_frame", colX(c) - 7, y - 7, s);
    }

    // A bottom bar with the HUD buttons.
    const char* icons[] = {"icon_newgame", "icon_themes", "icon_hint", "icon_undo", "icon_menu"};
    const double barH = portrait ? 150 : 110;
    const double barW = portrait ? W : 7 * cw + 6 * colGap;
    const double barX = portrait ? 0 : left;
    cairo_save(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
    cairo_rectangle(cr, barX, H - barH, barW, barH);
    cairo_fill(cr);
    cairo_restore(cr);
    for (int i = 0; i < 5; ++i) {
        // The middle of the i-th fifth of the bar: 10%, 30%, 50%, 70% and 90% of its width.
        const double cx = barX + barW * (i + 0.5) / 5;
        DrawSprite(cr, ui, icons[i], cx - kIconSize * 0.5 * 0.75, H - barH / 2 - kIconSize * 0.5 * 0.75, 0.75);
    }
    // The top counters band.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
    // In landscape the height is 0 and nothing is painted. In portrait the band ends at 110, above
    // the cards, which start at 170, so drawing it last does not darken them.
    cairo_rectangle(cr, 0, 0, W, portrait ? 110 : 0);
    cairo_fill(cr);
    return canvas;
}

}  // namespace artgen
