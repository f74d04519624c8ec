/*
 * Paints the interface sprites with cairo and returns them as a list of named canvases, some with
 * nine-patch insets. Small functions draw the icons in white, with cut-outs erased to
 * transparency; Icon gives each a square canvas, while NinePatch does the same for sprites with
 * their own size and corner radius. PaintUiSet runs them all and attaches names and insets, and
 * UiSpriteNames lists the same names separately. The theme reaches only the badge, the switched-on
 * toggle, the panel, the main button and the hint frame. The drawing functions share the cairo
 * context's state, so colour, line width and leftover path carry over from one call to the next.
 */
#include "tools/artgen/UiArt.h"

#include "tools/artgen/CardArt.h"

#include <cmath>
#include <functional>

namespace artgen {

namespace {

constexpr double S = kIconSize;  // icons are drawn on a 96-pixel grid

// Sets an opaque white pen with round caps and joins. The colour also serves later fills, so an
// icon that calls Pen need not set a source before cairo_fill. It leaves the current path alone.
void Pen(cairo_t* cr, double width = 8) {
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// Erases whatever the current path covers, so the backdrop shows through the hole. The fill uses
// up the path, and the restore brings back the normal operator; without it, later strokes in the
// same icon would erase too.
void Punch(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Draws a four-pointed star. Both control points of each curve sit on the same spot close to the
// centre, 0.15 r away on each axis, which pulls the sides inwards and leaves sharp tips. With r =
// 18 that spot is 2.7 pixels off. It fills with the caller's current colour.
void Sparkle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + r * 0.15, cy - r * 0.15, cx + r * 0.15, cy - r * 0.15, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.15, cy + r * 0.15, cx + r * 0.15, cy + r * 0.15, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.15, cy + r * 0.15, cx - r * 0.15, cy + r * 0.15, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.15, cy - r * 0.15, cx - r * 0.15, cy - r * 0.15, cx, cy - r);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The tilted outline comes first, so the solid card covers part of it. The turn of -0.26 radians
// is about 15 degrees anticlockwise on screen.
void IconNewGame(cairo_t* cr) {
    Pen(cr, 6);
    cairo_save(cr);
    cairo_translate(cr, 40, 50);
    cairo_rotate(cr, -0.26);
    RoundedRect(cr, -20, -28, 40, 56, 7);
    cairo_stroke(cr);
    cairo_restore(cr);
    RoundedRect(cr, 40, 18, 42, 60, 8);
    cairo_fill(cr);
    // The two bars of the plus cross at (61, 48), the middle of the solid card (40 + 42 / 2, 18 +
    // 60 / 2), and are erased together as one path.
    cairo_rectangle(cr, 57, 33, 8, 30);
    cairo_rectangle(cr, 46, 44, 30, 8);
    Punch(cr);
}

// The shaft starts at x = 36, just inside the arrowhead whose base is at x = 38, so its round cap
// is hidden. The half circle runs from (58, 38) to (58, 74), which makes both straight parts join
// it without a corner.
void IconUndo(cairo_t* cr) {
    Pen(cr);
    cairo_move_to(cr, 36, 38);
    cairo_line_to(cr, 58, 38);
    cairo_arc(cr, 58, 56, 18, -M_PI / 2, M_PI / 2);
    cairo_line_to(cr, 38, 74);
    cairo_stroke(cr);
    cairo_move_to(cr, 16, 38);
    cairo_line_to(cr, 38, 22);
    cairo_line_to(cr, 38, 54);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void IconHint(cairo_t* cr) {
    Pen(cr, 7);
    // The bulb is an arc of 1.44 pi that leaves a gap at the bottom, from about (65, 56) back to
    // (31, 56). The next two lines form the neck, and closing the path draws its left side.
    cairo_arc(cr, 48, 42, 22, 0.78 * M_PI, 2.22 * M_PI);
    cairo_line_to(cr, 58, 66);
    cairo_line_to(cr, 38, 66);
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_move_to(cr, 39, 79);
    cairo_line_to(cr, 57, 79);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, 42, 48);
    cairo_line_to(cr, 48, 40);
    cairo_line_to(cr, 54, 48);
    cairo_stroke(cr);
}

// Only the wand is stroked; the sparkles are fills that reuse the white set by Pen.
void IconAutoComplete(cairo_t* cr) {
    Pen(cr, 10);
    cairo_move_to(cr, 22, 78);
    cairo_line_to(cr, 58, 42);
    cairo_stroke(cr);
    Sparkle(cr, 68, 28, 18);
    Sparkle(cr, 34, 30, 10);
    Sparkle(cr, 76, 62, 10);
}

void IconMenu(cairo_t* cr) {
    Pen(cr);
    for (double y : {28.0, 48.0, 68.0}) {
        cairo_move_to(cr, 22, y);
        cairo_line_to(cr, 74, y);
    }
    cairo_stroke(cr);
}

// The header bar and the upper ends of the two rings are white on white, so the rings read as
// rings only where they stick out above the frame.
void IconDaily(cairo_t* cr) {
    Pen(cr, 6);
    RoundedRect(cr, 18, 24, 60, 56, 10);
    cairo_stroke(cr);
    cairo_rectangle(cr, 18, 24, 60, 16);
    cairo_fill(cr);
    cairo_move_to(cr, 34, 16);
    cairo_line_to(cr, 34, 30);
    cairo_move_to(cr, 62, 16);
    cairo_line_to(cr, 62, 30);
    cairo_stroke(cr);
    // Six 8-pixel squares at x = 30, 44, 58 and y = 50, 64, gathered in one path and filled once
    // after the loops.
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            cairo_rectangle(cr, 30 + col * 14, 50 + row * 14, 8, 8);
        }
    }
    cairo_fill(cr);
}

// The disc must be filled before the holes are punched, since Punch removes only what is already
// there. Each hole stays inside the rim: the largest reaches about 31.3 pixels from the centre of
// a disc of radius 34.
void IconThemes(cairo_t* cr) {
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_new_path(cr);
    cairo_arc(cr, 48, 48, 34, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 62, 64, 10, 0, 2 * M_PI);
    Punch(cr);
    const double holes[4][2] = {{30, 44}, {40, 28}, {58, 26}, {70, 42}};
    for (const auto& h : holes) {
        cairo_new_path(cr);
        cairo_arc(cr, h[0], h[1], 6.5, 0, 2 * M_PI);
        Punch(cr);
    }
}

// Fans three outlined cards around a pivot at (48, 78). They are drawn left to right, and each one
// hides the part of its neighbour that it overlaps.
void IconMode(cairo_t* cr) {
    Pen(cr, 6);
    for (double angle : {-0.35, 0.0, 0.35}) {
        cairo_save(cr);
        cairo_translate(cr, 48, 78);
        cairo_rotate(cr, angle);
        RoundedRect(cr, -16, -58, 32, 46, 6);
        // Restoring the transform does not lose the rectangle, because cairo keeps the path
        // outside its saved state, with its points already transformed.
        cairo_restore(cr);
        cairo_save(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        // Clears the card's inside before its outline is drawn, so the earlier card does not show
        // through. The path is kept for the stroke, and the restore in between brings back the
        // white pen and the normal operator.
        cairo_fill_preserve(cr);
        cairo_restore(cr);
        cairo_stroke(cr);
    }
}

void IconClose(cairo_t* cr) {
    Pen(cr, 9);
    cairo_move_to(cr, 28, 28);
    cairo_line_to(cr, 68, 68);
    cairo_move_to(cr, 68, 28);
    cairo_line_to(cr, 28, 68);
    cairo_stroke(cr);
}

void IconCheck(cairo_t* cr) {
    Pen(cr, 10);
    cairo_move_to(cr, 22, 50);
    cairo_line_to(cr, 40, 68);
    cairo_line_to(cr, 74, 30);
    cairo_stroke(cr);
}

// The gear outline is 16 arcs of 22.5 degrees, alternating between radius 34 (tooth) and 26 (gap).
// Each arc starts at the angle where the last one ended, so the line cairo adds between them is
// the straight radial side of a tooth.
void IconSettings(cairo_t* cr) {
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    const int teeth = 8;
    cairo_new_path(cr);
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = i * M_PI / teeth, a1 = (i + 1) * M_PI / teeth;
        const double r = (i % 2) ? 26 : 34;
        cairo_arc(cr, 48, 48, r, a0, a1);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 48, 48, 11, 0, 2 * M_PI);
    Punch(cr);
}

// The bars share a baseline at y = 80 (50 + 30, 30 + 50, 16 + 64) and are filled as one path, so
// RoundedRect has to add to the path and not replace it.
void IconStats(cairo_t* cr) {
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    RoundedRect(cr, 18, 50, 16, 30, 4);
    RoundedRect(cr, 40, 30, 16, 50, 4);
    RoundedRect(cr, 62, 16, 16, 64, 4);
    cairo_fill(cr);
}

void IconTrophy(cairo_t* cr) {
    Pen(cr, 6);
    cairo_move_to(cr, 28, 18);
    cairo_line_to(cr, 68, 18);
    cairo_curve_to(cr, 68, 48, 58, 58, 48, 58);
    cairo_curve_to(cr, 38, 58, 28, 48, 28, 18);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, 24, 32, 10, M_PI / 2, 3 * M_PI / 2);
    cairo_stroke(cr);
    // The right handle mirrors the left one about x = 48. It needs the negative arc: going from pi
    // / 2 to -pi / 2 with cairo_arc would pass through the left side and bulge into the cup.
    cairo_arc_negative(cr, 72, 32, 10, M_PI / 2, -M_PI / 2);
    cairo_stroke(cr);
    // The stem starts at y = 56, two pixels above the bottom of the cup, so no gap opens between
    // them.
    cairo_rectangle(cr, 44, 56, 8, 14);
    RoundedRect(cr, 30, 70, 36, 10, 3);
    cairo_fill(cr);
}

void IconHome(cairo_t* cr) {
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_move_to(cr, 48, 14);
    cairo_line_to(cr, 84, 46);
    cairo_line_to(cr, 74, 46);
    cairo_line_to(cr, 74, 82);
    cairo_line_to(cr, 22, 82);
    cairo_line_to(cr, 22, 46);
    cairo_line_to(cr, 12, 46);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The door reaches down to y = 82, the same line as the floor, so it is open at the bottom.
    cairo_rectangle(cr, 40, 56, 16, 26);
    Punch(cr);
}

void IconGlobe(cairo_t* cr) {
    Pen(cr, 5);
    cairo_new_path(cr);
    cairo_arc(cr, 48, 48, 32, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, 48, 48);
    // The squeeze applies only while the path is built, turning the circle into an ellipse 14.4
    // pixels wide on each side. It is undone before the stroke; otherwise the line would get
    // thinner at the sides.
    cairo_scale(cr, 0.45, 1.0);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 32, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_stroke(cr);
    cairo_move_to(cr, 16, 48);
    cairo_line_to(cr, 80, 48);
    cairo_move_to(cr, 22, 32);
    cairo_line_to(cr, 74, 32);
    cairo_move_to(cr, 22, 64);
    cairo_line_to(cr, 74, 64);
    cairo_stroke(cr);
}

void IconUser(cairo_t* cr) {
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_new_path(cr);
    cairo_arc(cr, 48, 34, 17, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_new_path(cr);
    // Takes the upper half of a circle centred at y = 86, giving shoulders with a flat lower edge.
    // Their top is at y = 54 and the head ends at y = 51, which leaves a 3-pixel gap.
    cairo_arc(cr, 48, 86, 32, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void IconHelp(cairo_t* cr) {
    Pen(cr, 9);
    cairo_new_path(cr);
    // The hook of the question mark starts at the left, goes over the top and ends at lower right,
    // near (55, 48); the following line brings it back to the middle above the dot.
    cairo_arc(cr, 48, 34, 16, M_PI, M_PI * 2.35);
    cairo_line_to(cr, 48, 60);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 48, 77, 6, 0, 2 * M_PI);
    cairo_fill(cr);
}

void IconNext(cairo_t* cr) {
    Pen(cr, 10);
    cairo_move_to(cr, 38, 22);
    cairo_line_to(cr, 62, 48);
    cairo_line_to(cr, 38, 74);
    cairo_stroke(cr);
}

void DotOn(cairo_t* cr) {
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_new_path(cr);
    cairo_arc(cr, 48, 48, 30, 0, 2 * M_PI);
    cairo_fill(cr);
}

// The ring's outer edge is 26 + 8 / 2 = 30 pixels from the centre, the radius of DotOn, so a dot
// keeps its size when it changes state. Change the two together.
void DotOff(cairo_t* cr) {
    Pen(cr, 8);
    cairo_new_path(cr);
    cairo_arc(cr, 48, 48, 26, 0, 2 * M_PI);
    cairo_stroke(cr);
}

// The language in use as its two letters on a disc, for the home screen's language button.
void LanguageBadge(cairo_t* cr, const char* letters) {
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, 5);
    cairo_new_path(cr);
    cairo_arc(cr, 48, 48, 40, 0, 2 * M_PI);
    // Only the rim is stroked, because the letters use the same white and would vanish on a filled
    // disc.
    cairo_stroke(cr);
    SelectFont(cr, FontStyle::Bold, 34);
    TextCentred(cr, letters, 48, 48);
}

// Shared by both sound icons. It ends at x = 48, leaving the right half for the waves or the
// cross, and sets no line style, so the callers run Pen afterwards.
void Speaker(cairo_t* cr) {
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_move_to(cr, 14, 38);
    cairo_line_to(cr, 28, 38);
    cairo_line_to(cr, 48, 20);
    cairo_line_to(cr, 48, 76);
    cairo_line_to(cr, 28, 58);
    cairo_line_to(cr, 14, 58);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void IconSound(cairo_t* cr) {
    Speaker(cr);
    Pen(cr, 6);
    cairo_arc(cr, 50, 48, 14, -0.3 * M_PI, 0.3 * M_PI);
    // Stroking here empties the path; otherwise cairo would draw a line from the end of the first
    // wave to the start of the second.
    cairo_stroke(cr);
    cairo_arc(cr, 50, 48, 28, -0.3 * M_PI, 0.3 * M_PI);
    cairo_stroke(cr);
}

void IconSoundOff(cairo_t* cr) {
    Speaker(cr);
    Pen(cr, 7);
    cairo_move_to(cr, 58, 36);
    cairo_line_to(cr, 80, 60);
    cairo_move_to(cr, 80, 36);
    cairo_line_to(cr, 58, 60);
    cairo_stroke(cr);
}

void IconBack(cairo_t* cr) {
    Pen(cr, 10);
    cairo_move_to(cr, 58, 20);
    cairo_line_to(cr, 32, 48);
    cairo_line_to(cr, 58, 76);
    cairo_stroke(cr);
}

void IconPlay(cairo_t* cr) {
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 8);
    cairo_move_to(cr, 32, 20);
    cairo_line_to(cr, 76, 48);
    cairo_line_to(cr, 32, 76);
    cairo_close_path(cr);
    // Filling and then stroking the same outline rounds the corners, since the fill alone has
    // sharp ones. The stroke also makes the shape 4 pixels larger on each side.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void IconStar(cairo_t* cr) {
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 6);
    for (int i = 0; i < 10; ++i) {
        // Ten points, 36 degrees apart, alternate between the outer and inner radius, starting
        // with the tip at (48, 16). The centre is at y = 52 because the lower tips reach only
        // about 29 pixels down against 36 up; this way the star spans y = 16 to 81, nearly centred
        // in the tile.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = (i % 2) ? 16 : 36;
        const double x = 48 + r * std::cos(a), y = 52 + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

// Runs one drawing function on a new square canvas. The functions use fixed coordinates for a
// 96-pixel tile, so changing kIconSize would not scale them.
Canvas Icon(const std::function<void(cairo_t*)>& draw) {
    Canvas c(kIconSize, kIconSize);
    draw(c.Cr());
    return c;
}

// Passes size and radius on to the drawing function, so each is written once per sprite. It does
// not set the stretch insets; the caller gives those next to the canvas. Round sprites pass radius
// 0 and ignore it.
Canvas NinePatch(int w, int h, double radius, const std::function<void(cairo_t*, int, int, double)>& draw) {
    Canvas c(w, h);
    draw(c.Cr(), w, h, radius);
    return c;
}

// Draws in the colour the caller has set. The arc runs clockwise from -54 to 225 degrees, leaving
// an 81-degree gap at the top for the head.
void RefreshArrow(cairo_t* cr, double cx, double cy, double r) {
    const double a0 = -0.30 * M_PI, a1 = 1.25 * M_PI;
    cairo_set_line_width(cr, 14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, a0, a1);
    cairo_stroke(cr);
    // Head at the end of the arc, pointing along it (angles grow clockwise on screen).
    const double px = cx + r * std::cos(a1), py = cy + r * std::sin(a1);
    const double dx = -std::sin(a1), dy = std::cos(a1);  // direction of travel
    const double nx = std::cos(a1), ny = std::sin(a1);   // outwards
    cairo_new_path(cr);
    // The tip lies 30 pixels ahead of the arc's end and the two base corners 24 pixels to either
    // side, 4 pixels back, so the head covers the line's round cap.
    cairo_move_to(cr, px + dx * 30, py + dy * 30);
    cairo_line_to(cr, px + nx * 24 - dx * 4, py + ny * 24 - dy * 4);
    cairo_line_to(cr, px - nx * 24 - dx * 4, py - ny * 24 - dy * 4);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Draws a card outline with a much fainter filling: alpha 0.40 gives a fill of 0.08. The path is
// inset by 3 pixels and the line is 4 wide, so its outer edge stays 1 pixel inside the sprite.
void EmptyPlace(cairo_t* cr, double alpha) {
    RoundedRect(cr, 3, 3, kCardWidth - 6, kCardHeight - 6, kCardRadius - 3);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha * 0.2);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

}  // namespace

// Holds the same 39 names that PaintUiSet produces but in a different order (icon_home, for one,
// comes after stock_2 here), so match the two by name and not by index. A new sprite needs an
// entry in both.
const std::vector<std::string>& UiSpriteNames() {
    static const std::vector<std::string> names = {
        "icon_newgame", "icon_undo", "icon_hint", "icon_autocomplete", "icon_menu", "icon_daily",
        "icon_themes", "icon_mode", "icon_close", "icon_check", "icon_settings", "icon_stats",
        "icon_trophy", "icon_sound", "icon_sound_off", "icon_back", "icon_play", "icon_star",
        "badge", "toggle_on", "toggle_off", "button_round", "bar", "panel", "button", "button_light",
        "hint_frame", "card_shadow", "stock_1", "stock_2", "icon_home", "icon_globe", "icon_user", "icon_help",
        "icon_next", "dot_on", "dot_off", "lang_0", "lang_1"};
    return names;
}

// Builds the sprites in turn; std::nullopt marks those without stretch insets. The lambdas may
// capture the theme by reference because Icon and NinePatch call them before returning.
std::vector<SpriteImage> PaintUiSet(const Theme& t) {
    std::vector<SpriteImage> s;
    s.push_back({"icon_newgame", Icon(IconNewGame), std::nullopt});
    s.push_back({"icon_undo", Icon(IconUndo), std::nullopt});
    s.push_back({"icon_hint", Icon(IconHint), std::nullopt});
    s.push_back({"icon_autocomplete", Icon(IconAutoComplete), std::nullopt});
    s.push_back({"icon_menu", Icon(IconMenu), std::nullopt});
    s.push_back({"icon_daily", Icon(IconDaily), std::nullopt});
    s.push_back({"icon_themes", Icon(IconThemes), std::nullopt});
    s.push_back({"icon_mode", Icon(IconMode), std::nullopt});
    s.push_back({"icon_close", Icon(IconClose), std::nullopt});
    s.push_back({"icon_check", Icon(IconCheck), std::nullopt});
    s.push_back({"icon_settings", Icon(IconSettings), std::nullopt});
    s.push_back({"icon_stats", Icon(IconStats), std::nullopt});
    s.push_back({"icon_trophy", Icon(IconTrophy), std::nullopt});
    s.push_back({"icon_sound", Icon(IconSound), std::nullopt});
    s.push_back({"icon_sound_off", Icon(IconSoundOff), std::nullopt});
    s.push_back({"icon_back", Icon(IconBack), std::nullopt});
    s.push_back({"icon_play", Icon(IconPlay), std::nullopt});
    s.push_back({"icon_star", Icon(IconStar), std::nullopt});
    s.push_back({"icon_home", Icon(IconHome), std::nullopt});
    s.push_back({"icon_globe", Icon(IconGlobe), std::nullopt});
    s.push_back({"icon_user", Icon(IconUser), std::nullopt});
    s.push_back({"icon_help", Icon(IconHelp), std::nullopt});
    s.push_back({"icon_next", Icon(IconNext), std::nullopt});
    s.push_back({"dot_on", Icon(DotOn), std::nullopt});
    s.push_back({"dot_off", Icon(DotOff), std::nullopt});
    s.push_back({"lang_0", Icon([](cairo_t* cr) { LanguageBadge(cr, "EN"); }), std::nullopt});
    s.push_back({"lang_1", Icon([](cairo_t* cr) { LanguageBadge(cr, "VI"); }), std::nullopt});

    // New-themes marker.
    s.push_back({"badge", NinePatch(36, 36, 0, [&](cairo_t* cr, int, int, double) {
                     cairo_arc(cr, 18, 18, 16, 0, 2 * M_PI);
                     cairo_set_source_rgba(cr, 1, 1, 1, 1);
                     cairo_fill(cr);
                     // The theme's red goes over a white disc 4 pixels larger in radius, which
                     // leaves a white rim around it.
                     cairo_arc(cr, 18, 18, 12, 0, 2 * M_PI);
                     SetColor(cr, t.red);
                     cairo_fill(cr);
                 }),
                 std::nullopt});
    // Settings switches: accent track with the knob right, grey track with the knob left.
    for (bool on : {true, false}) {
        s.push_back({on ? "toggle_on" : "toggle_off", NinePatch(128, 72, 36, [&, on](cairo_t* cr, int w, int h, double r) {
                         RoundedRect(cr, 0, 0, w, h, r);
                         if (on) {
                             SetColor(cr, t.accent);
                         } else {
                             cairo_set_source_rgba(cr, 0.62, 0.65, 0.70, 1);
                         }
                         cairo_fill(cr);
                         cairo_new_path(cr);
                         // The knob's radius is 72 / 2 - 6 = 30, a 6-pixel margin inside the
                         // track. Its centre is at x = 92 when on and x = 36 when off, the centres
                         // of the track's round ends.
                         cairo_arc(cr, on ? w - h / 2.0 : h / 2.0, h / 2.0, h / 2.0 - 6, 0, 2 * M_PI);
                         cairo_set_source_rgba(cr, 1, 1, 1, 1);
                         cairo_fill(cr);
                     }),
                     std::nullopt});
    }
    // Round backdrop behind a HUD icon (white: tint it).
    s.push_back({"button_round", NinePatch(120, 120, 0, [](cairo_t* cr, int, int, double) {
                     cairo_arc(cr, 60, 60, 58, 0, 2 * M_PI);
                     cairo_set_source_rgba(cr, 1, 1, 1, 1);
                     cairo_fill(cr);
                 }),
                 std::nullopt});
    // Translucent strip behind the HUD rows.
    s.push_back({"bar", NinePatch(64, 64, 24, [](cairo_t* cr, int w, int h, double r) {
                     // The corner radius of 24 fits inside the 28-pixel insets, so only the 8
                     // pixels between them stretch and the corners keep their shape.
                     RoundedRect(cr, 0, 0, w, h, r);
                     cairo_set_source_rgba(cr, 0, 0, 0, 0.32);
                     cairo_fill(cr);
                 }),
                 std::array<int, 4>{28, 28, 28, 28}});
    // Dialog panel with a soft edge line.
    s.push_back({"panel", NinePatch(160, 160, 36, [&](cairo_t* cr, int w, int h, double r) {
                     // Inset by 1 so the 2-pixel edge line, centred on the path, ends exactly at
                     // the sprite's border and is not cut off.
                     RoundedRect(cr, 1, 1, w - 2, h - 2, r);
                     SetColor(cr, t.panel);
                     cairo_fill_preserve(cr);
                     cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
                     cairo_set_line_width(cr, 2);
                     cairo_stroke(cr);
                 }),
                 std::array<int, 4>{48, 48, 48, 48}});
    // Main call-to-action button: accent pill with a darker lower lip.
    s.push_back({"button", NinePatch(160, 112, 40, [&](cairo_t* cr, int w, int h, double r) {
                     // Two pills of equal size, the darker one 6 pixels lower and drawn first, so
                     // that just its bottom edge shows below the accent one.
                     RoundedRect(cr, 0, 6, w, h - 6, r);
                     SetColor(cr, t.accent.Mix(Rgb{0, 0, 0}, 0.25));
                     cairo_fill(cr);
                     RoundedRect(cr, 0, 0, w, h - 6, r);
                     SetColor(cr, t.accent);
                     cairo_fill(cr);
                 }),
                 std::array<int, 4>{44, 44, 44, 44}});
    // Same size, lip and insets as "button" but in fixed greys, so it looks the same in every
    // theme. Keep the shapes equal if either changes.
    s.push_back({"button_light", NinePatch(160, 112, 40, [&](cairo_t* cr, int w, int h, double r) {
                     RoundedRect(cr, 0, 6, w, h - 6, r);
                     cairo_set_source_rgba(cr, 0.75, 0.77, 0.80, 1);
                     cairo_fill(cr);
                     RoundedRect(cr, 0, 0, w, h - 6, r);
                     cairo_set_source_rgba(cr, 0.96, 0.97, 0.98, 1);
                     cairo_fill(cr);
                 }),
                 std::array<int, 4>{44, 44, 44, 44}});
    // Glow around a hinted card or run: card size plus a margin, stretchable over a taller run.
    constexpr int kHintMargin = 14;
    s.push_back({"hint_frame",
                 NinePatch(kCardWidth + 2 * kHintMargin, kCardHeight + 2 * kHintMargin, kCardRadius + kHintMargin,
                           [&](cairo_t* cr, int w, int h, double r) {
                               // Five overlapping rings step inwards from 2 to 12 pixels while
                               // their opacity rises from 0.12 to 0.60, so the glow fades
                               // outwards. Reducing the radius by the same inset keeps the corners
                               // concentric.
                               for (int i = 0; i < 5; ++i) {
                                   const double inset = 2 + i * 2.5;
                                   RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, r - inset);
                                   SetColor(cr, t.accent, 0.12 + 0.12 * i);
                                   cairo_set_line_width(cr, 4);
                                   cairo_stroke(cr);
                               }
                               // The solid line runs 11 pixels in and is 6 wide, so it covers 8 to
                               // 14 and its inner side stops right at the card's edge without
                               // covering the face.
                               RoundedRect(cr, kHintMargin - 3, kHintMargin - 3, w - 2 * (kHintMargin - 3),
                                           h - 2 * (kHintMargin - 3), kCardRadius + 3);
                               SetColor(cr, t.accent);
                               cairo_set_line_width(cr, 6);
                               cairo_stroke(cr);
                           }),
                 std::array<int, 4>{48, 48, 48, 48}});
    // Soft shadow under a card (the stock button's shadow, dragged cards): centre it on the card.
    constexpr int kShadow = 16;
    s.push_back({"card_shadow",
                 NinePatch(kCardWidth + 2 * kShadow, kCardHeight + 2 * kShadow, kCardRadius + kShadow,
                           [&](cairo_t* cr, int w, int h, double r) {
                               // Sixteen faint layers, each one pixel smaller all round, add up:
                               // the outermost pixel gets 0.022 black and the middle about 0.30 (1
                               // - 0.978^16). kShadow is both the margin and the number of layers,
                               // so the fade ends at the card's outline.
                               for (int i = 0; i < kShadow; ++i) {
                                   RoundedRect(cr, i, i, w - 2 * i, h - 2 * i, r - i);
                                   cairo_set_source_rgba(cr, 0, 0, 0, 0.022);
                                   cairo_fill(cr);
                               }
                           }),
                 std::array<int, 4>{48, 48, 48, 48}});
    // Stock button images 1 (empty stock, the waste can be turned back) and 2 (no recycling left).
    s.push_back({"stock_1", NinePatch(kCardWidth, kCardHeight, 0, [](cairo_t* cr, int w, int h, double) {
                     EmptyPlace(cr, 0.40);
                     // Drawn opaque in a group, then faded as one, so overlaps show no seams.
                     cairo_push_group(cr);
                     // The colour is set inside the group because RefreshArrow does not choose
                     // one. Opening a group saves the drawing state, and closing it restores that
                     // state.
                     cairo_set_source_rgba(cr, 1, 1, 1, 1);
                     RefreshArrow(cr, w / 2.0, h / 2.0, 52);
                     cairo_pop_group_to_source(cr);
                     cairo_paint_with_alpha(cr, 0.80);
                 }),
                 std::nullopt});
    s.push_back({"stock_2", NinePatch(kCardWidth, kCardHeight, 0, [](cairo_t* cr, int w, int h, double) {
                     EmptyPlace(cr, 0.30);
                     cairo_set_source_rgba(cr, 1, 1, 1, 0.40);
                     cairo_set_line_width(cr, 12);
                     cairo_new_path(cr);
                     cairo_arc(cr, w / 2.0, h / 2.0, 48, 0, 2 * M_PI);
                     cairo_stroke(cr);
                     // The slash runs 34 pixels each way on both axes, about 48 from the centre,
                     // so its ends meet the middle of the ring's line.
                     cairo_move_to(cr, w / 2.0 - 34, h / 2.0 + 34);
                     cairo_line_to(cr, w / 2.0 + 34, h / 2.0 - 34);
                     cairo_stroke(cr);
                 }),
                 std::nullopt});
    return s;
}

}  // namespace artgen
