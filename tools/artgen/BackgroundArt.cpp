/*
 * Paints a whole table surface from a theme and reuses that painter for the small theme tile. A
 * surface is built in layers on one Cairo context: an opaque glow, a faint texture chosen by the
 * theme, then a darkening vignette over both. Full-size pictures get a canvas of their own, while
 * the tile shrinks the painter's output and lays two sprites from a packed card atlas on top. The
 * sprite helper finds a sprite by name and copies just its rectangle, so the atlas must be packed
 * before the tile is made.
 */
#include "tools/artgen/BackgroundArt.h"

#include "tools/artgen/CardArt.h"

#include <algorithm>
#include <cmath>

namespace artgen {

void PaintBackground(cairo_t* cr, const Theme& t, int width, int height) {
    const double w = width, h = height;
    // At 1080 x 1920 this is about 1366, more than the 1238 from the glow's centre to the bottom
    // corners, so the gradient spans the whole picture.
    const double reach = std::hypot(w, h) * 0.62;
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h * 0.42, 0, w / 2, h * 0.42, reach);
    cairo_pattern_add_color_stop_rgb(glow, 0, t.tableCentre.r, t.tableCentre.g, t.tableCentre.b);
    const Rgb mid = t.tableCentre.Mix(t.tableEdge, 0.55);
    cairo_pattern_add_color_stop_rgb(glow, 0.6, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(glow, 1, t.tableEdge.r, t.tableEdge.g, t.tableEdge.b);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so ours can be dropped here.
    cairo_pattern_destroy(glow);

    // A quiet texture so the table reads as a surface, kept faint to stay behind the cards.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (t.tablePattern) {
        case TablePattern::Weave: {
            cairo_set_source_rgba(cr, 1, 1, 1, 0.035);
            cairo_set_line_width(cr, 1.5);
            const double step = 9;
            // Starting at -h lets the first diagonals enter from the left edge; from 0 the lower
            // left triangle would stay bare.
            for (double d = -h; d < w; d += step) {
                cairo_move_to(cr, d, 0);
                cairo_line_to(cr, d + h, h);
            }
            // All lines go into one stroke, so a spot covered twice within it is not painted twice
            // as strongly.
            cairo_stroke(cr);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.035);
            for (double d = 0; d < w + h; d += step) {
                cairo_move_to(cr, d, 0);
                cairo_line_to(cr, d - h, h);
            }
            cairo_stroke(cr);
            break;
        }
        case TablePattern::Dots: {
            cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
            const double step = 40;
            for (int row = 0; row * step < h + step; ++row) {
                const double off = (row % 2) ? step / 2 : 0;
                for (double x = off; x < w + step; x += step) {
                    // Without a new sub-path, each arc would be joined to the previous dot by a
                    // line.
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, x, row * step, 2.5, 0, 2 * M_PI);
                }
            }
            cairo_fill(cr);
            break;
        }
        case TablePattern::Waves: {
            cairo_set_source_rgba(cr, 1, 1, 1, 0.045);
            cairo_set_line_width(cr, 2.5);
            const double step = 56;
            for (double y0 = -step; y0 < h + step; y0 += step) {
                cairo_move_to(cr, 0, y0);
                for (double x = 0; x <= w; x += 8) {
                    // The y0 term shifts the phase by 56 / 170, about 0.33 radians per line, so
                    // neighbouring waves are not exact copies.
                    cairo_line_to(cr, x, y0 + 14 * std::sin(x / 90.0 + y0 / 170.0));
                }
                cairo_stroke(cr);
            }
            break;
        }
        case TablePattern::Grid: {
            cairo_set_source_rgba(cr, 1, 1, 1, 0.03);
            cairo_set_line_width(cr, 1.5);
            const double step = 24;
            for (double x = 0; x <= w; x += step) {
                cairo_move_to(cr, x, 0);
                cairo_line_to(cr, x, h);
            }
            for (double y = 0; y <= h; y += step) {
                cairo_move_to(cr, 0, y);
                cairo_line_to(cr, w, y);
            }
            cairo_stroke(cr);
            break;
        }
        case TablePattern::Rays: {
            // Soft rays from above the table's top edge.
            cairo_set_source_rgba(cr, 1, 1, 1, 0.035);
            const double cx = w / 2, cy = -h * 0.15;
            for (int k = 0; k < 48; k += 2) {
                // Cairo's y axis points down, so angles 0 to pi fan out below the centre. Taking
                // even k gives 24 wedges of 3.75 degrees with equal gaps between them.
                const double a0 = M_PI * k / 48.0, a1 = M_PI * (k + 1) / 48.0;
                cairo_move_to(cr, cx, cy);
                cairo_line_to(cr, cx + std::cos(a0) * reach * 3, cy + std::sin(a0) * reach * 3);
                cairo_line_to(cr, cx + std::cos(a1) * reach * 3, cy + std::sin(a1) * reach * 3);
                cairo_close_path(cr);
            }
            cairo_fill(cr);
            break;
        }
    }

    // Vignette: darker corners pull the eye to the cards.
    cairo_pattern_t* vignette = cairo_pattern_create_radial(w / 2, h / 2, std::min(w, h) * 0.35, w / 2, h / 2, reach);
    cairo_pattern_add_color_stop_rgba(vignette, 0, 0, 0, 0, 0);
    // The full 0.30 lies beyond the corners: in portrait a corner is 1101 from the centre, between
    // radii 378 and 1366, and so gets about 0.22.
    cairo_pattern_add_color_stop_rgba(vignette, 1, 0, 0, 0, 0.30);
    cairo_set_source(cr, vignette);
    cairo_paint(cr);
    cairo_pattern_destroy(vignette);
}

Canvas RenderBackground(const Theme& theme, bool portrait) {
    const int w = portrait ? kPortraitWidth : kPortraitHeight;
    const int h = portrait ? kPortraitHeight : kPortraitWidth;
    Canvas c(w, h);
    PaintBackground(c.Cr(), theme, w, h);
    return c;
}

void DrawSprite(cairo_t* cr, const PackedAtlas& atlas, const std::string& name, double x, double y, double scale) {
    const SpriteRect* r = atlas.Find(name);
    if (!r) return;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // The clip is in unscaled sprite units and keeps the atlas neighbours out; it also intersects
    // any clip the caller has set.
    cairo_rectangle(cr, 0, 0, r->w, r->h);
    cairo_clip(cr);
    cairo_set_source_surface(cr, atlas.image.Surface(), -r->x, -r->y);
    // The filter belongs to the source pattern, so it must be set after the surface becomes the
    // source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

Canvas RenderThemeIcon(const Theme& theme, const PackedAtlas& cardSet) {
    const int w = kThemeIconWidth, h = kThemeIconHeight;
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    RoundedRect(cr, 0, 0, w, h, 24);
    cairo_clip(cr);
    cairo_save(cr);
    // Painting at double size and half scale also halves the texture's spacing, so the tile looks
    // like a shrunken table.
    cairo_scale(cr, 0.5, 0.5);
    PaintBackground(cr, theme, w * 2, h * 2);
    cairo_restore(cr);

    const double scale = 0.52;
    const double cw = kCardWidth * scale, ch = kCardHeight * scale;
    cairo_save(cr);
    // Moving the origin to the card's centre before rotating makes the card turn about its middle.
    // The back leans left, and the Ace drawn after it leans right and overlaps it.
    cairo_translate(cr, w * 0.40, h * 0.52);
    cairo_rotate(cr, -0.18);
    DrawSprite(cr, cardSet, "52", -cw / 2, -ch / 2, scale);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, w * 0.60, h * 0.50);
    cairo_rotate(cr, 0.14);
    DrawSprite(cr, cardSet, "2", -cw / 2, -ch / 2, scale);  // Ace of hearts
    cairo_restore(cr);
    return c;
}

}  // namespace artgen
