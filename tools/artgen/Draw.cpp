/*
 * Puts the basic pieces of a picture on a Cairo context: colours, rounded boxes, suit symbols and
 * DejaVu text. Suits are built from curves in a unit box; SuitPath places and scales them through
 * the context's transform, and FillSuit then fills the outline. The text functions measure the ink
 * first and shift the pen by its bearings, using the font that SelectFont left on the context, so
 * that call has to come before them. EnsureDejaVuFonts belongs before text is drawn, and
 * ReleaseFontCaches after the last drawing.
 */
#include "tools/artgen/Draw.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace artgen {

void SetColor(cairo_t* cr, const Rgb& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // The radius is capped at half the shorter side, so corners never overlap: a 100 x 20 box
    // asked for radius 30 gets 10 and ends in half circles.
    const double r = std::min(radius, std::min(w, h) / 2.0);
    // Without a fresh sub-path the first arc would be joined by a line to an earlier current
    // point. Only the path is added here; the caller fills or strokes it.
    cairo_new_sub_path(cr);
    // Each arc is a quarter turn, clockwise on screen from the top right. Cairo links an arc to
    // the point before it with a straight line, which draws the sides.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

namespace {

// Shapes in a unit box centred on the origin, y pointing down.
void HeartUnit(cairo_t* cr) {
    cairo_move_to(cr, 0, -0.26);
    cairo_curve_to(cr, -0.06, -0.50, -0.50, -0.52, -0.50, -0.16);
    cairo_curve_to(cr, -0.50, 0.10, -0.16, 0.26, 0, 0.48);
    cairo_curve_to(cr, 0.16, 0.26, 0.50, 0.10, 0.50, -0.16);
    cairo_curve_to(cr, 0.50, -0.52, 0.06, -0.50, 0, -0.26);
    cairo_close_path(cr);
}

void DiamondUnit(cairo_t* cr) {
    cairo_move_to(cr, 0, -0.5);
    cairo_curve_to(cr, 0.12, -0.30, 0.26, -0.14, 0.40, 0);
    cairo_curve_to(cr, 0.26, 0.14, 0.12, 0.30, 0, 0.5);
    cairo_curve_to(cr, -0.12, 0.30, -0.26, 0.14, -0.40, 0);
    cairo_curve_to(cr, -0.26, -0.14, -0.12, -0.30, 0, -0.5);
    cairo_close_path(cr);
}

void StemUnit(cairo_t* cr) {
    cairo_new_sub_path(cr);
    // The stem starts at y 0.10, inside the body above it, and runs counter-clockwise on screen
    // like the spade's body, so under the winding rule the overlap adds up and stays filled.
    cairo_move_to(cr, -0.04, 0.10);
    cairo_curve_to(cr, -0.05, 0.32, -0.12, 0.44, -0.20, 0.50);
    cairo_line_to(cr, 0.20, 0.50);
    cairo_curve_to(cr, 0.12, 0.44, 0.05, 0.32, 0.04, 0.10);
    cairo_close_path(cr);
}

void SpadeUnit(cairo_t* cr) {
    cairo_move_to(cr, 0, -0.5);
    cairo_curve_to(cr, -0.14, -0.28, -0.48, -0.12, -0.48, 0.12);
    cairo_curve_to(cr, -0.48, 0.34, -0.16, 0.40, -0.02, 0.22);
    cairo_line_to(cr, 0.02, 0.22);
    cairo_curve_to(cr, 0.16, 0.40, 0.48, 0.34, 0.48, 0.12);
    cairo_curve_to(cr, 0.48, -0.12, 0.14, -0.28, 0, -0.5);
    cairo_close_path(cr);
    StemUnit(cr);
}

void ClubUnit(cairo_t* cr) {
    const double r = 0.215;
    // Counter-clockwise like the stem, so the non-zero fill joins the parts instead of cutting holes.
    cairo_new_sub_path(cr);
    // Going from 2π down to 0 gives one full circle in the negative direction.
    cairo_arc_negative(cr, 0, -0.27, r, 2 * M_PI, 0);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, -0.255, 0.07, r, 2 * M_PI, 0);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 0.255, 0.07, r, 2 * M_PI, 0);
    cairo_new_sub_path(cr);
    // The lower lobes are 0.51 apart but only 0.43 wide, which leaves a gap between them; this
    // small disc closes the middle.
    cairo_arc_negative(cr, 0, -0.02, 0.14, 2 * M_PI, 0);
    StemUnit(cr);
}

}  // namespace

void SuitPath(cairo_t* cr, int suit, double cx, double cy, double size, bool flipped) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size, size);
    // Rotating after the translation turns the symbol about its own centre, so (cx, cy) stays put.
    if (flipped) cairo_rotate(cr, M_PI);
    // Drops a path left over on the context, which would otherwise be filled together with the
    // suit.
    cairo_new_path(cr);
    switch (suit) {
        case 0: SpadeUnit(cr); break;
        case 1: ClubUnit(cr); break;
        case 2: HeartUnit(cr); break;
        default: DiamondUnit(cr); break;
    }
    cairo_restore(cr);  // the path survives restore, in device space
}

void FillSuit(cairo_t* cr, int suit, double cx, double cy, double size, bool flipped) {
    SuitPath(cr, suit, cx, cy, size, flipped);
    // The parts of the spade and club overlap, and an even-odd fill would leave holes there. The
    // rule stays set on the context after the call.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

void SelectFont(cairo_t* cr, FontStyle style, double size) {
    // Cairo's toy font API asks fontconfig, which finds Debian's fonts-dejavu.
    const char* family = style == FontStyle::CondensedBold ? "DejaVu Sans Condensed" : "DejaVu Sans";
    // Bold and CondensedBold share the bold weight and differ only in the family name.
    const auto weight = style == FontStyle::Regular ? CAIRO_FONT_WEIGHT_NORMAL : CAIRO_FONT_WEIGHT_BOLD;
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, weight);
    cairo_set_font_size(cr, size);
    // Fixed rendering options: the result must not depend on the desktop's font settings.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // With metric hinting off, text extents are not rounded to whole pixels, so placement by ink
    // box stays exact at small sizes.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void TextTopLeft(cairo_t* cr, const std::string& text, double x, double y) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // The bearings run from the pen origin to the ink's top left corner. With y = 40 and a
    // y_bearing of -12 the baseline goes to 52, and the ink starts at 40.
    cairo_move_to(cr, x - ext.x_bearing, y - ext.y_bearing);
    cairo_text_path(cr, text.c_str());
    cairo_fill(cr);
}

void TextCentred(cairo_t* cr, const std::string& text, double cx, double cy) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Centres the ink and not the advance width: for cx = 100, width 20 and bearing 2 the pen
    // starts at 88, and the ink covers 90 to 110.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, text.c_str());
    cairo_fill(cr);
}

double TextInkWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // This is the width of the visible marks, so leading and trailing spaces add nothing. It
    // depends on the font and size now selected on the context.
    return ext.width;
}

namespace {

bool Resolves(const char* family, int weight) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    // Both substitutions have to run before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Fontconfig returns the closest font it has even when the family is missing, so a match alone
    // proves nothing and its family names are checked below.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool ok = false;
    if (match) {
        // The string belongs to the match and may be read only until the match is destroyed.
        FcChar8* found = nullptr;
        // A family list such as "DejaVu Sans,DejaVu Sans Condensed": any entry will do.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &found) == FcResultMatch; ++i) {
            if (std::string(reinterpret_cast<const char*>(found)).rfind("DejaVu Sans", 0) == 0) ok = true;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return ok;
}

bool AllFontsResolve() {
    return Resolves("DejaVu Sans", FC_WEIGHT_BOLD) && Resolves("DejaVu Sans Condensed", FC_WEIGHT_BOLD) &&
           Resolves("DejaVu Sans", FC_WEIGHT_REGULAR);
}

}  // namespace

bool EnsureDejaVuFonts(std::string& error) {
    if (!FcInit()) {
        error = "fontconfig could not start";
        return false;
    }
    if (AllFontsResolve()) return true;
    const char* fromEnv = std::getenv("SOLITAIRE_FONT_DIR");
    // A variable that is set but empty counts as unset and gives the default folder.
    const std::string dir = fromEnv && *fromEnv ? fromEnv : "/usr/share/fonts/truetype/dejavu";
    // The order matters: the folder is added only if it exists, and the fonts are looked up again
    // only once it has been added.
    if (std::filesystem::is_directory(dir) &&
        FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(dir.c_str())) && AllFontsResolve()) {
        return true;
    }
    error = "the DejaVu Sans fonts were not found (install fonts-dejavu-core, or set SOLITAIRE_FONT_DIR to "
            "the folder of DejaVuSans.ttf); tried fontconfig and " + dir;
    return false;
}

void ReleaseFontCaches() {
    // Cairo's font caches hold fontconfig objects, so they have to be dropped before fontconfig
    // itself shuts down.
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace artgen
