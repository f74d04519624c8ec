/*
 * Draws a theme's card sprites from vector shapes and returns them as separate canvases, ready for
 * packing. One loop runs over the sprite indices and picks a face, the back or an empty-pile
 * marker. A face is built up from paper, then the corner index, then one large suit, a pip layout
 * or a framed court figure. Later shapes cover earlier ones, so the order of drawing is part of
 * the design. Most helpers set their own colour and path, and those that clip restore the context
 * before returning.
 */
#include "tools/artgen/CardArt.h"

#include <cmath>

namespace artgen {

namespace {

constexpr double W = kCardWidth;
// With the 2x art scale a card is 280 x 392 pixels. Many positions below are plain numbers in that
// space, so they do not follow a change of scale by themselves.
constexpr double H = kCardHeight;

void CardShape(cairo_t* cr, double inset = 1.0) {
    // The radius shrinks with the inset, which keeps the corners concentric with the card's: an
    // inset of 3 gives a 274 x 386 shape with radius 19. This only lays the path; the caller fills
    // or strokes it.
    RoundedRect(cr, inset, inset, W - 2 * inset, H - 2 * inset, kCardRadius - inset);
}

void PaintPaper(cairo_t* cr, const Theme& t) {
    CardShape(cr, 1.5);
    SetColor(cr, t.face);
    cairo_fill_preserve(cr);
    SetColor(cr, t.faceEdge, 0.9);
    // The stroke is centred on the path: at inset 1.5 its outer half reaches 1.25 outwards and
    // stays 0.25 inside the canvas, so the outline is not cut off.
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

struct Pip {
    double x, y;  // 0..1 within the pip field; y > 0.5 are drawn upside down
};

// Callers pass 2 to 10. Ten is handled by the default case, so any other count would also give ten
// pips. Rows run from top to bottom, and the lone centre pips of 7, 8 and 10 sit halfway between
// two rows, such as 1/6 between 0 and 1/3.
std::vector<Pip> PipLayout(int count) {
    constexpr double L = 0.0, C = 0.5, R = 1.0;
    switch (count) {
        case 2: return {{C, 0}, {C, 1}};
        case 3: return {{C, 0}, {C, 0.5}, {C, 1}};
        case 4: return {{L, 0}, {R, 0}, {L, 1}, {R, 1}};
        case 5: return {{L, 0}, {R, 0}, {C, 0.5}, {L, 1}, {R, 1}};
        case 6: return {{L, 0}, {R, 0}, {L, 0.5}, {R, 0.5}, {L, 1}, {R, 1}};
        case 7: return {{L, 0}, {R, 0}, {C, 0.25}, {L, 0.5}, {R, 0.5}, {L, 1}, {R, 1}};
        case 8: return {{L, 0}, {R, 0}, {C, 0.25}, {L, 0.5}, {R, 0.5}, {C, 0.75}, {L, 1}, {R, 1}};
        case 9:
            return {{L, 0}, {R, 0}, {L, 1.0 / 3}, {R, 1.0 / 3}, {C, 0.5},
                    {L, 2.0 / 3}, {R, 2.0 / 3}, {L, 1}, {R, 1}};
        default:
            return {{L, 0}, {R, 0}, {C, 1.0 / 6}, {L, 1.0 / 3}, {R, 1.0 / 3},
                    {L, 2.0 / 3}, {R, 2.0 / 3}, {C, 5.0 / 6}, {L, 1}, {R, 1}};
    }
}

void PaintPips(cairo_t* cr, int suit, int count, const Rgb& ink) {
    // The field sits below the corner index so that the top strip stays clean.
    const double x0 = 88, x1 = W - 88, y0 = 166, y1 = H - 42;
    const double size = 48;
    SetColor(cr, ink);
    for (const auto& p : PipLayout(count)) {
        // The field runs from (88, 166) to (192, 350), so the extra pip of a seven at (0.5, 0.25)
        // lands on (140, 212). The comparison is strict, which leaves the middle row at 0.5
        // upright.
        FillSuit(cr, suit, x0 + (x1 - x0) * p.x, y0 + (y1 - y0) * p.y, size, p.y > 0.5);
    }
}

// Our own court design: a framed geometric bust; the headwear tells the ranks apart
// (King: tall crown and beard, Queen: tiara and long hair, Jack: cap with a feather).
void PaintCourt(cairo_t* cr, const Theme& t, int rank, int suit, const Rgb& ink) {
    // The frame covers x 68 to 256 and y 110 to 368, leaving the top strip and the left column
    // free for the index and the second suit.
    const double fx = 68, fy = 110, fw = W - 68 - 24, fh = H - 110 - 24;
    RoundedRect(cr, fx, fy, fw, fh, 14);
    SetColor(cr, ink.Mix(t.face, 0.88));
    cairo_fill_preserve(cr);
    SetColor(cr, ink, 0.85);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);

    cairo_save(cr);
    // The stroke consumed the first path, so it is laid again for the clip that trims the figure
    // to the frame.
    RoundedRect(cr, fx, fy, fw, fh, 14);
    cairo_clip(cr);

    const double cx = fx + fw / 2;
    const double headY = 214, headR = 34;
    const Rgb skin = t.face.Mix(t.gold, 0.22);

    // Long hair behind the head (Queen).
    if (rank == 11) {
        SetColor(cr, ink.Mix(Rgb{0, 0, 0}, 0.15));
        RoundedRect(cr, cx - 48, headY - 30, 96, 118, 40);
        cairo_fill(cr);
    }

    // Shoulders: a wide rounded bust in the suit colour.
    cairo_new_path(cr);
    // The bust starts 10 units outside the frame on purpose; the clip cuts it flush, with no gap
    // along the bottom.
    cairo_move_to(cr, fx - 10, fy + fh + 10);
    cairo_line_to(cr, fx + 6, 300);
    cairo_curve_to(cr, fx + 20, 266, cx - 50, 258, cx, 258);
    cairo_curve_to(cr, cx + 50, 258, fx + fw - 20, 266, fx + fw - 6, 300);
    cairo_line_to(cr, fx + fw + 10, fy + fh + 10);
    cairo_close_path(cr);
    SetColor(cr, ink);
    cairo_fill(cr);

    // A gold collar and the suit on the chest.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 40, 262);
    cairo_line_to(cr, cx, 296);
    cairo_line_to(cr, cx + 40, 262);
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, t.gold);
    cairo_stroke(cr);
    SetColor(cr, t.face);
    FillSuit(cr, suit, cx, 328, 44);

    // Neck and head.
    SetColor(cr, skin);
    cairo_rectangle(cr, cx - 13, headY + 20, 26, 30);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, headY, headR, 0, 2 * M_PI);
    cairo_fill(cr);

    // Beard (King).
    if (rank == 12) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - headR + 1, headY + 6);
        cairo_curve_to(cr, cx - headR + 4, headY + 46, cx - 10, headY + 60, cx, headY + 64);
        cairo_curve_to(cr, cx + 10, headY + 60, cx + headR - 4, headY + 46, cx + headR - 1, headY + 6);
        // The return curve runs back from cheek to cheek about 20 below the head's centre, so the
        // upper face and the eyes stay clear of the beard.
        cairo_curve_to(cr, cx + 16, headY + 24, cx - 16, headY + 24, cx - headR + 1, headY + 6);
        cairo_close_path(cr);
        SetColor(cr, ink.Mix(Rgb{0, 0, 0}, 0.25));
        cairo_fill(cr);
    }

    // Eyes: two dots keep it a face without any drawn likeness.
    SetColor(cr, t.dark);
    for (double dx : {-12.0, 12.0}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + dx, headY - 4, 3.6, 0, 2 * M_PI);
        cairo_fill(cr);
    }

    // Headwear.
    SetColor(cr, t.gold);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (rank == 12) {
        const double base = headY - headR + 8, top = base - 50;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 40, base);
        cairo_line_to(cr, cx - 44, top + 6);
        cairo_line_to(cr, cx - 22, top + 26);
        cairo_line_to(cr, cx, top);
        cairo_line_to(cr, cx + 22, top + 26);
        cairo_line_to(cr, cx + 44, top + 6);
        cairo_line_to(cr, cx + 40, base);
        cairo_close_path(cr);
        cairo_fill(cr);
        for (double dx : {-44.0, 0.0, 44.0}) {
            cairo_new_path(cr);
            // The outer tips are 6 lower than the middle one, and the balls follow them. The exact
            // comparison with 0 works because dx comes straight from the literals.
            cairo_arc(cr, cx + dx, top + (dx == 0 ? 0 : 6), 6, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        SetColor(cr, t.red);
        cairo_new_path(cr);
        cairo_arc(cr, cx, base - 11, 5, 0, 2 * M_PI);
        cairo_fill(cr);
    } else if (rank == 11) {
        const double base = headY - headR + 12;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 40, base);
        for (int i = 0; i < 5; ++i) {
            const double px = cx - 40 + 16 * i;
            // The five bumps are 16 wide and together span the 80 units of the band. The peaks are
            // control points, and the curve rises to only three quarters of them: the middle 40
            // gives a bump 30 high.
            const double peak = (i == 2) ? 40 : (i == 1 || i == 3) ? 30 : 22;
            cairo_curve_to(cr, px + 2, base - peak, px + 14, base - peak, px + 16, base);
        }
        cairo_close_path(cr);
        cairo_fill(cr);
        SetColor(cr, t.face);
        cairo_new_path(cr);
        cairo_arc(cr, cx, base - 20, 7, 0, 2 * M_PI);
        cairo_fill_preserve(cr);
        SetColor(cr, ink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    } else {
        // A soft cap tilted to one side, with a feather in the suit colour.
        const double base = headY - headR + 16;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 44, base + 4);
        cairo_curve_to(cr, cx - 40, base - 40, cx + 36, base - 44, cx + 42, base - 4);
        // Closing the path draws the brim as a straight line from 4 above the base on the right to
        // 4 below it on the left, which gives the cap its tilt.
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, cx + 22, base - 22);
        cairo_curve_to(cr, cx + 48, base - 56, cx + 74, base - 54, cx + 84, base - 70);
        cairo_set_line_width(cr, 7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColor(cr, ink);
        cairo_stroke(cr);
    }
    // Drops the frame clip along with the line width, cap and join set for the figure.
    cairo_restore(cr);
}

// Each pattern runs past the given rectangle so that no edge is left bare. The caller must
// therefore clip to it first, as PaintBack does.
void PaintBackPattern(cairo_t* cr, const Theme& t, double x, double y, double w, double h) {
    SetColor(cr, t.backInk, 0.55);
    cairo_set_line_width(cr, 3);
    switch (t.backPattern) {
        case BackPattern::Lattice: {
            const double step = 26;
            for (double d = -h; d < w + h; d += step) {
                cairo_move_to(cr, x + d, y);
                cairo_line_to(cr, x + d + h, y + h);
                cairo_move_to(cr, x + d, y + h);
                cairo_line_to(cr, x + d + h, y);
            }
            // Both diagonal directions share one stroke, so the translucent ink does not darken
            // where they cross.
            cairo_stroke(cr);
            break;
        }
        case BackPattern::Rings: {
            const double step = 36;
            for (int row = 0; y + row * step <= y + h + step; ++row) {
                // Odd rows move by half a step, 18. The larger ring has radius 15.12, so with its
                // line it still stays clear of its neighbours.
                const double off = (row % 2) ? step / 2 : 0;
                for (double cx = x - step + off; cx <= x + w + step; cx += step) {
                    const double cy = y + row * step;
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, cx, cy, step * 0.42, 0, 2 * M_PI);
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, cx, cy, step * 0.16, 0, 2 * M_PI);
                }
            }
            cairo_stroke(cr);
            break;
        }
        case BackPattern::Chevrons: {
            const double step = 24, half = 14;
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
            for (double cy = y - step; cy <= y + h + step; cy += step) {
                cairo_move_to(cr, x - half, cy);
                bool up = true;
                for (double cx = x; cx <= x + w + 2 * half; cx += half) {
                    // Points alternate 7 above and 7 below the row's line every 14 units, which
                    // makes one zigzag per row; the mitre join keeps the tips sharp.
                    cairo_line_to(cr, cx, cy + (up ? -half / 2 : half / 2));
                    up = !up;
                }
            }
            cairo_stroke(cr);
            break;
        }
        case BackPattern::Diamonds: {
            // Small filled diamonds on a half-step grid, with a thin line frame of each row.
            const double step = 28, r = 9;
            SetColor(cr, t.backInk, 0.7);
            // Rows are 14 apart and odd ones shift by 14, so each diamond sits in the gap between
            // those above. Reaching 9 from its centre, it does not touch them.
            for (int row = 0; y + row * step / 2 <= y + h + step; ++row) {
                const double off = (row % 2) ? step / 2 : 0;
                for (double cx = x - step + off; cx <= x + w + step; cx += step) {
                    const double cy = y + row * step / 2;
                    cairo_move_to(cr, cx, cy - r);
                    cairo_line_to(cr, cx + r, cy);
                    cairo_line_to(cr, cx, cy + r);
                    cairo_line_to(cr, cx - r, cy);
                    cairo_close_path(cr);
                }
            }
            cairo_fill(cr);
            break;
        }
        case BackPattern::Scales: {
            // Overlapping half circles, like fish scales.
            const double step = 30;
            for (int row = 0; y + row * step / 2 <= y + h + step; ++row) {
                const double off = (row % 2) ? step / 2 : 0;
                for (double cx = x - step + off; cx <= x + w + step; cx += step) {
                    const double cy = y + row * step / 2;
                    cairo_new_sub_path(cr);
                    // With y pointing down, 0 to pi is the lower half circle. Its radius of 15
                    // equals the row spacing, so each scale hangs down to the line where the next,
                    // half-shifted row begins.
                    cairo_arc(cr, cx, cy, step / 2, 0, M_PI);
                }
            }
            cairo_stroke(cr);
            break;
        }
    }
}

}  // namespace

// Takes the zero-based rank, so 9 gives "10"; a rank outside 0 to 12 gives "?" instead of reading
// past the table.
std::string RankText(int rank) {
    static const char* const names[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    return (rank >= 0 && rank < 13) ? names[rank] : "?";
}

// IDs run rank by rank with four suits each: 40 is rank 10, suit 0, the Jack of spades, and 51 is
// the King of diamonds. The ID is not checked here, so callers must pass 0 to 51.
void PaintFace(cairo_t* cr, const Theme& t, int cardId) {
    const int rank = cardId / 4;
    const int suit = cardId % 4;
    const Rgb& ink = suit < 2 ? t.dark : t.red;
    PaintPaper(cr, t);

    // Corner index: the strip that stays visible when the card is covered in a pile.
    SetColor(cr, ink);
    // Rank and suit end 44 units below the top (the Jack's and the Queen's tails included): the
    // table never lays a face-up card closer than that under the next, so the index always reads.
    SelectFont(cr, rank == 9 ? FontStyle::CondensedBold : FontStyle::Bold, rank == 9 ? 76 : 78);
    // "10" is the only index with two characters; the condensed font, slightly smaller size and
    // earlier start keep it clear of the suit on the right.
    TextTopLeft(cr, RankText(rank), rank == 9 ? 12 : 18, 14);
    FillSuit(cr, suit, W - 48, 46, 56);
    // A second suit in the left column for the waste fan, which shows only a card's left edge;
    // kept below the top strip so that a covered card in a pile shows just rank and suit.
    FillSuit(cr, suit, 38, 124, 34);

    if (rank == 0) {
        FillSuit(cr, suit, W / 2, 248, 150);
    } else if (rank < 10) {
        // Ranks count from 0, so the pip count is one higher: rank 6 is a seven.
        PaintPips(cr, suit, rank + 1, ink);
    } else {
        PaintCourt(cr, t, rank, suit, ink);
    }
}

void PaintBack(cairo_t* cr, const Theme& t) {
    CardShape(cr, 1.5);
    SetColor(cr, t.backBase);
    cairo_fill_preserve(cr);
    SetColor(cr, t.faceEdge, 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);

    // White margin, then the pattern inside a frame.
    const double m = 14;
    RoundedRect(cr, m, m, W - 2 * m, H - 2 * m, kCardRadius - 8);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // The path was kept only to set the clip. Left in place, it would be stroked along with the
    // pattern in the pattern's ink.
    cairo_new_path(cr);
    PaintBackPattern(cr, t, m, m, W - 2 * m, H - 2 * m);
    cairo_restore(cr);
    // Restoring the context does not bring back the path, so the frame is laid again. Stroking it
    // after the clip is gone shows its full width and covers the pattern's cut ends.
    RoundedRect(cr, m, m, W - 2 * m, H - 2 * m, kCardRadius - 8);
    SetColor(cr, t.backFrame);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);

    // Emblem: the four suits in a medallion.
    const double cx = W / 2, cy = H / 2, r = 50;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    SetColor(cr, t.backBase);
    cairo_fill_preserve(cr);
    SetColor(cr, t.backFrame);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    const double d = 17, s = 26;
    // These take the frame colour set for the medallion's outline. Each suit is centred 17 out on
    // both axes, about 24 from the middle of a disc of radius 50.
    FillSuit(cr, 0, cx - d, cy - d, s);
    FillSuit(cr, 2, cx + d, cy - d, s);
    FillSuit(cr, 3, cx - d, cy + d, s);
    FillSuit(cr, 1, cx + d, cy + d, s);
}

// Uses translucent white and takes no theme, so the table's own colour shows through the marker.
void PaintFoundationMarker(cairo_t* cr) {
    CardShape(cr, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    SelectFont(cr, FontStyle::Bold, 150);
    TextCentred(cr, "A", W / 2, H / 2);
}

void PaintTableauMarker(cairo_t* cr) {
    // Same outline as the foundation marker, but fainter and without a letter, so the two kinds of
    // empty pile can be told apart.
    CardShape(cr, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// The sprite's name is its index as text, and other code looks sprites up by it ("52" for the
// back), so changing the order changes what those names mean.
std::vector<SpriteImage> PaintCardSet(const Theme& theme) {
    std::vector<SpriteImage> sprites;
    sprites.reserve(kCardSpriteCount);
    for (int i = 0; i < kCardSpriteCount; ++i) {
        // Every sprite starts on a transparent canvas of its own, so the area outside the rounded
        // corners stays transparent.
        SpriteImage sprite{std::to_string(i), Canvas(kCardWidth, kCardHeight), std::nullopt};
        cairo_t* cr = sprite.canvas.Cr();
        if (i < 52) {
            PaintFace(cr, theme, i);
        } else if (i == 52) {
            PaintBack(cr, theme);
        } else if (i == 53) {
            PaintFoundationMarker(cr);
        } else {
            PaintTableauMarker(cr);
        }
        // The canvas cannot be copied, so the sprite is moved into the list, and its surface and
        // context move with it.
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

}  // namespace artgen
