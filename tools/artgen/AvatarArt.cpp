/*
 * Paints round animal avatars and three white icons with cairo. PaintAvatars walks the kCritters
 * table, and PaintCritter turns each row into a sprite by painting from back to front: disc, mane,
 * ears, head, marks, eyes, mouth. Later shapes cover earlier ones, so the order of the calls is
 * part of the drawing. Faces use coordinates in a 240-unit box whose vertical middle line is x =
 * 120.
 */
#include "tools/artgen/AvatarArt.h"

#include "tools/artgen/Draw.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

enum class Ears { Pointed, Round, Long, Tufts, Side, None, Folded };
// The marks are handled in three places: PaintCritter draws Mane and Tuft, DrawMouth draws Beak,
// Snout and Whiskers, and DrawMarks draws the rest.
enum class Mark { None, Stripes, Mask, Patches, Mane, Beak, Snout, BigEyes, Whiskers, Tuft, FaceDisc, Cheeks };

// One row describes one face. Ears and mark also work as a pair: DrawMouth recognises the koala by
// side ears without a mark, and the frog by big eyes without ears, so changing either field can
// change the nose and mouth too.
struct Critter {
    Rgb disc;       // the background
    Rgb fur;        // head and ears
    Rgb inner;      // muzzle, inner ears, face
    Rgb accent;     // stripes, mask, beak...
    Ears ears;
    Mark mark;
    // Beak, Whiskers and Tuft work in either slot. Mane, Snout and the eye placement for BigEyes
    // are looked for in mark only.
    Mark second = Mark::None;
};

// Sixteen faces, each with its own colours and features.
const Critter kCritters[] = {
    {Rgb::Hex(0x3b82c4), Rgb::Hex(0xe8792b), Rgb::Hex(0xfdf3e7), Rgb::Hex(0x3a2418), Ears::Pointed, Mark::None},       // fox
    {Rgb::Hex(0x8e6cc9), Rgb::Hex(0x9aa1ab), Rgb::Hex(0xf2d7da), Rgb::Hex(0x4a4f57), Ears::Pointed, Mark::Whiskers},   // cat
    {Rgb::Hex(0x4caf7a), Rgb::Hex(0x8b5a3c), Rgb::Hex(0xe2c29a), Rgb::Hex(0x2e1c12), Ears::Round, Mark::None},         // bear
    {Rgb::Hex(0xe36d6d), Rgb::Hex(0xf7f7f2), Rgb::Hex(0xf7f7f2), Rgb::Hex(0x23252b), Ears::Round, Mark::Patches},      // panda
    {Rgb::Hex(0xf0a340), Rgb::Hex(0xf4f1ec), Rgb::Hex(0xf6c0cb), Rgb::Hex(0x6b5a55), Ears::Long, Mark::Cheeks},        // rabbit
    {Rgb::Hex(0x2f8f9d), Rgb::Hex(0x8a6240), Rgb::Hex(0xe9d3b1), Rgb::Hex(0xf0a030), Ears::Tufts, Mark::BigEyes, Mark::Beak},  // owl
    {Rgb::Hex(0x6fb7e6), Rgb::Hex(0x2a2e36), Rgb::Hex(0xf7f7f7), Rgb::Hex(0xf29a2e), Ears::None, Mark::FaceDisc, Mark::Beak},  // penguin
    {Rgb::Hex(0xd96aa7), Rgb::Hex(0x6cbf4b), Rgb::Hex(0xd7efb8), Rgb::Hex(0x2b4a1f), Ears::None, Mark::BigEyes},       // frog
    {Rgb::Hex(0x5c9e5a), Rgb::Hex(0x9ea4ad), Rgb::Hex(0xe6e8eb), Rgb::Hex(0x2c2f35), Ears::Side, Mark::None},          // koala
    {Rgb::Hex(0x3d5a99), Rgb::Hex(0xf09a2a), Rgb::Hex(0xfdf3e7), Rgb::Hex(0x2a1d14), Ears::Round, Mark::Stripes},      // tiger
    {Rgb::Hex(0xeec04c), Rgb::Hex(0xb0b4bb), Rgb::Hex(0xf3c1c8), Rgb::Hex(0x3d4047), Ears::Side, Mark::Whiskers},      // mouse
    {Rgb::Hex(0xc0504d), Rgb::Hex(0xf2c14e), Rgb::Hex(0xfbe7b5), Rgb::Hex(0xb8651f), Ears::Round, Mark::Mane},         // lion
    {Rgb::Hex(0x4aa3a0), Rgb::Hex(0xf4a9b8), Rgb::Hex(0xf9cdd6), Rgb::Hex(0xc9697e), Ears::Folded, Mark::Snout},       // pig
    {Rgb::Hex(0xa3c85a), Rgb::Hex(0x8d939c), Rgb::Hex(0xeef0f2), Rgb::Hex(0x2a2d33), Ears::Pointed, Mark::Mask},       // raccoon
    {Rgb::Hex(0x5b7bd5), Rgb::Hex(0x7a4e2d), Rgb::Hex(0xe8c9a0), Rgb::Hex(0x3a2414), Ears::Side, Mark::FaceDisc},      // monkey
    {Rgb::Hex(0xe9775a), Rgb::Hex(0xf7d548), Rgb::Hex(0xfbe98f), Rgb::Hex(0xf08a24), Ears::None, Mark::Tuft, Mark::Beak},      // chick
};

// Size and centre in sprite pixels, used for the disc before the switch to face units.
constexpr double kS = kAvatarSize;
constexpr double kC = kS / 2.0;
// The face is drawn in a 240-unit box and scaled to the sprite.
constexpr double kUnit = kS / 240.0;

// Adds an ellipse to the path by scaling a unit circle. The scaling is undone before the caller
// paints, and the new sub-path prevents a line from an earlier point. Neither radius may be zero,
// because cairo cannot work with a scale of zero.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void FillEllipse(cairo_t* cr, const Rgb& c, double cx, double cy, double rx, double ry) {
    Ellipse(cr, cx, cy, rx, ry);
    SetColor(cr, c);
    cairo_fill(cr);
}

void Triangle(cairo_t* cr, const Rgb& c, double x0, double y0, double x1, double y1, double x2, double y2) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_close_path(cr);
    SetColor(cr, c);
    cairo_fill(cr);
}

// Called before the head is painted, so the head hides the inner ends of the ears. The side factor
// mirrors each shape about x = 120: an offset of 78 gives 42 on the left and 198 on the right.
void DrawEars(cairo_t* cr, const Critter& k) {
    switch (k.ears) {
    case Ears::Pointed:
        for (int side : {-1, 1}) {
            Triangle(cr, k.fur, 120 + side * 30, 80, 120 + side * 78, 30, 120 + side * 74, 104);
            Triangle(cr, k.inner, 120 + side * 42, 80, 120 + side * 72, 46, 120 + side * 68, 96);
        }
        break;
    case Ears::Round:
        for (int side : {-1, 1}) {
            FillEllipse(cr, k.fur, 120 + side * 56, 72, 28, 28);
            FillEllipse(cr, k.mark == Mark::Patches ? k.accent : k.inner, 120 + side * 56, 72, 16, 16);
            if (k.mark == Mark::Patches) FillEllipse(cr, k.accent, 120 + side * 56, 72, 28, 28);
        }
        break;
    case Ears::Long:
        for (int side : {-1, 1}) {
            cairo_save(cr);
            cairo_translate(cr, 120 + side * 30, 56);
            // Tilts each ear outwards around its centre; the tip moves by about 52 * sin(0.18) = 9
            // units.
            cairo_rotate(cr, side * 0.18);
            FillEllipse(cr, k.fur, 0, 0, 19, 52);
            FillEllipse(cr, k.inner, 0, 4, 10, 40);
            cairo_restore(cr);
        }
        break;
    case Ears::Tufts:
        for (int side : {-1, 1}) Triangle(cr, k.fur, 120 + side * 34, 74, 120 + side * 70, 40, 120 + side * 72, 96);
        break;
    case Ears::Side:
        for (int side : {-1, 1}) {
            // Side ears are a little larger on a face with whiskers, which is the mouse in the
            // table.
            const double r = k.mark == Mark::Whiskers ? 34 : 30;
            FillEllipse(cr, k.fur, 120 + side * 66, 96, r, r);
            FillEllipse(cr, k.inner, 120 + side * 66, 96, r * 0.6, r * 0.6);
        }
        break;
    case Ears::Folded:
        for (int side : {-1, 1}) {
            Triangle(cr, k.fur, 120 + side * 26, 76, 120 + side * 80, 54, 120 + side * 66, 106);
            Triangle(cr, k.accent, 120 + side * 50, 72, 120 + side * 76, 60, 120 + side * 66, 92);
        }
        break;
    case Ears::None: break;
    }
}

void Eye(cairo_t* cr, double x, double y, double r) {
    FillEllipse(cr, Rgb::Hex(0x1e2026), x, y, r, r * 1.1);
    FillEllipse(cr, Rgb::Hex(0xffffff), x + r * 0.35, y - r * 0.4, r * 0.35, r * 0.35);
}

// Runs once for each of a face's two marks; marks that are drawn elsewhere end in the default
// case.
void DrawMarks(cairo_t* cr, const Critter& k, Mark mark) {
    switch (mark) {
    case Mark::Stripes:
        cairo_set_line_width(cr, 7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColor(cr, k.accent);
        // All stripes are gathered in one path, so a single stroke at the end paints them in the
        // same width and colour.
        for (int side : {-1, 1}) {
            cairo_move_to(cr, 120 + side * 72, 120);
            cairo_line_to(cr, 120 + side * 52, 124);
            cairo_move_to(cr, 120 + side * 70, 142);
            cairo_line_to(cr, 120 + side * 54, 142);
        }
        cairo_move_to(cr, 120, 72);
        cairo_line_to(cr, 120, 92);
        cairo_move_to(cr, 104, 76);
        cairo_line_to(cr, 108, 92);
        cairo_move_to(cr, 136, 76);
        cairo_line_to(cr, 132, 92);
        cairo_stroke(cr);
        break;
    case Mark::Mask:
        for (int side : {-1, 1}) FillEllipse(cr, k.accent, 120 + side * 26, 122, 26, 17);
        break;
    case Mark::Patches:
        for (int side : {-1, 1}) {
            cairo_save(cr);
            cairo_translate(cr, 120 + side * 26, 122);
            // The sign is opposite to that of the long ears: the patches lean together at the top
            // and spread apart at the bottom.
            cairo_rotate(cr, side * -0.5);
            FillEllipse(cr, k.accent, 0, 0, 15, 21);
            cairo_restore(cr);
        }
        break;
    case Mark::BigEyes:
        for (int side : {-1, 1}) {
            // The centre, 28 units out at height 118, must match the place where PaintCritter puts
            // the pupils for BigEyes.
            FillEllipse(cr, k.inner, 120 + side * 28, 118, 26, 26);
            FillEllipse(cr, Rgb::Hex(0xffffff), 120 + side * 28, 118, 19, 19);
        }
        break;
    case Mark::FaceDisc:
        // Three overlapping ellipses in one colour merge into a single face: one around each eye
        // and a wide one for the muzzle.
        FillEllipse(cr, k.inner, 104, 126, 30, 36);
        FillEllipse(cr, k.inner, 136, 126, 30, 36);
        FillEllipse(cr, k.inner, 120, 156, 42, 30);
        break;
    case Mark::Cheeks:
        for (int side : {-1, 1}) FillEllipse(cr, Rgb::Hex(0xf49fb0), 120 + side * 44, 150, 11, 8);
        break;
    default: break;
    }
}

// A beak or snout replaces the whole mouth. The early returns mean that such a face gets no
// muzzle, smile or whiskers, even if its other mark is Whiskers.
void DrawMouth(cairo_t* cr, const Critter& k) {
    const bool beak = k.mark == Mark::Beak || k.second == Mark::Beak;
    if (beak) {
        Triangle(cr, k.accent, 106, 142, 134, 142, 120, 166);
        return;
    }
    if (k.mark == Mark::Snout) {
        FillEllipse(cr, k.accent, 120, 152, 24, 17);
        FillEllipse(cr, Rgb::Hex(0x7a3445), 112, 152, 4, 6);
        FillEllipse(cr, Rgb::Hex(0x7a3445), 128, 152, 4, 6);
        return;
    }
    const bool frog = k.mark == Mark::BigEyes && k.ears == Ears::None;
    if (!frog) FillEllipse(cr, k.inner, 120, 156, 30, 22);
    // The nose (a bigger one for the koala), then a small smile.
    const bool koala = k.ears == Ears::Side && k.mark == Mark::None;
    FillEllipse(cr, k.accent, 120, koala ? 142 : 146, koala ? 13 : 9, koala ? 17 : 7);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, k.accent);
    // With y pointing down, cairo's angles run clockwise, so the arc from 0.2 to 0.8 of pi passes
    // through the bottom and curves like a smile. For most faces its lowest point is 156 + 10 =
    // 166.
    cairo_arc(cr, 120, frog ? 150 : 156, frog ? 26 : 10, 0.2 * M_PI, 0.8 * M_PI);
    cairo_stroke(cr);
    if (k.mark == Mark::Whiskers || k.second == Mark::Whiskers) {
        cairo_set_line_width(cr, 2.5);
        for (int side : {-1, 1})
            for (double dy : {-6.0, 4.0}) {
                // The whiskers fan out: the upper one runs from height 151 to 144 and the lower
                // from 156 to 154, so a gap of 5 units becomes 10. They keep the accent colour set
                // for the smile.
                cairo_move_to(cr, 120 + side * 24, 154 + dy * 0.5);
                cairo_line_to(cr, 120 + side * 58, 150 + dy);
            }
        cairo_stroke(cr);
    }
}

Canvas PaintCritter(const Critter& k) {
    Canvas c(kAvatarSize, kAvatarSize);
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    // The disc, with a soft lighter rim.
    cairo_arc(cr, kC, kC, kC - 1, 0, 2 * M_PI);
    SetColor(cr, k.disc);
    cairo_fill(cr);
    // The fill used up the path, so the circle is made again as a clip. Ears or mane reaching past
    // the disc are cut off at its edge.
    cairo_arc(cr, kC, kC, kC - 1, 0, 2 * M_PI);
    cairo_clip(cr);
    // A darker circle centred low. Its top lies at 1.9 - 1.2 = 0.7 of kC, so the shade begins 35%
    // of the way down the sprite.
    cairo_arc(cr, kC, kC * 1.9, kC * 1.2, 0, 2 * M_PI);
    SetColor(cr, k.disc.Mix(Rgb::Hex(0x000000), 0.18));
    cairo_fill(cr);
    // Comes after the disc, which is measured in sprite pixels; everything below is in face units.
    cairo_scale(cr, kUnit, kUnit);

    if (k.mark == Mark::Mane) {
        // Fourteen circles on a radius of 70 lie about 31 units apart and are 56 wide, so they
        // overlap into a closed ring. The head then covers the inside.
        for (int i = 0; i < 14; ++i) {
            const double a = i * 2 * M_PI / 14;
            FillEllipse(cr, k.accent, 120 + std::cos(a) * 70, 128 + std::sin(a) * 70, 28, 28);
        }
    }
    DrawEars(cr, k);
    // The head.
    FillEllipse(cr, k.fur, 120, 128, 72, 66);
    if (k.mark == Mark::Tuft || k.second == Mark::Tuft) {
        FillEllipse(cr, k.fur, 112, 58, 10, 18);
        FillEllipse(cr, k.fur, 128, 56, 8, 16);
    }
    // Marks go on before the eyes, so a mask, patch or face disc lies under the pupils and not
    // over them.
    DrawMarks(cr, k, k.mark);
    DrawMarks(cr, k, k.second);
    const bool bigEyes = k.mark == Mark::BigEyes;
    for (int side : {-1, 1}) Eye(cr, 120 + side * (bigEyes ? 28 : 26), bigEyes ? 118 : 122, bigEyes ? 11 : 8);
    DrawMouth(cr, k);
    // Drops both the clip and the scale.
    cairo_restore(cr);
    return c;
}

Canvas PaintCrown() {
    constexpr int size = 64 * kArtScale;
    Canvas c(size, size);
    cairo_t* cr = c.Cr();
    // From here on the crown is drawn in a 64-unit box, whatever kArtScale is.
    cairo_scale(cr, size / 64.0, size / 64.0);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    // Five points over a band, a jewel on each point.
    cairo_move_to(cr, 8, 48);
    cairo_line_to(cr, 5, 20);
    cairo_line_to(cr, 19, 32);
    cairo_line_to(cr, 32, 12);
    cairo_line_to(cr, 45, 32);
    cairo_line_to(cr, 59, 20);
    cairo_line_to(cr, 56, 48);
    cairo_close_path(cr);
    cairo_fill(cr);
    RoundedRect(cr, 8, 51, 48, 7, 2.5);
    cairo_fill(cr);
    // Each jewel is centred two units above its point. With a radius of 4.5 the outer two reach
    // 0.5 and 63.5, just inside the box.
    for (auto [x, y] : {std::pair{5.0, 18.0}, std::pair{32.0, 10.0}, std::pair{59.0, 18.0}}) {
        cairo_arc(cr, x, y, 4.5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    return c;
}

Canvas PaintRing() {
    constexpr int size = 64 * kArtScale;
    Canvas c(size, size);
    cairo_t* cr = c.Cr();
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, 5 * kArtScale);
    cairo_arc(cr, size / 2.0, size / 2.0, size / 2.0 - 3.5 * kArtScale, 0, 2 * M_PI);
    cairo_stroke(cr);
    return c;
}

Canvas PaintDisc() {
    constexpr int size = 64 * kArtScale;
    Canvas c(size, size);
    cairo_t* cr = c.Cr();
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    // One pixel less than half the size, which leaves room for the smoothed edge.
    cairo_arc(cr, size / 2.0, size / 2.0, size / 2.0 - 1, 0, 2 * M_PI);
    cairo_fill(cr);
    return c;
}

}  // namespace

std::vector<SpriteImage> PaintProgressionIcons() {
    std::vector<SpriteImage> sprites;
    sprites.push_back({"crown", PaintCrown(), std::nullopt});
    sprites.push_back({"ring", PaintRing(), std::nullopt});
    sprites.push_back({"disc", PaintDisc(), std::nullopt});
    return sprites;
}

// Follows the length of the table, so a new row needs no other change here.
int AvatarCount() { return static_cast<int>(std::size(kCritters)); }

std::vector<SpriteImage> PaintAvatars() {
    std::vector<SpriteImage> sprites;
    // The sprite's name is its row number, from "0" for the fox. Inserting or moving a row
    // therefore renames the avatars after it, while adding at the end leaves existing names alone.
    for (int i = 0; i < AvatarCount(); ++i) sprites.push_back({std::to_string(i), PaintCritter(kCritters[i]), std::nullopt});
    return sprites;
}

}  // namespace artgen
