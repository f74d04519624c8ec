#include "tools/artgen/TutorialArt.h"

#include "tools/artgen/BackgroundArt.h"
#include "tools/artgen/CardArt.h"
#include "tools/artgen/UiArt.h"

#include <cmath>
#include <string>
#include <vector>

namespace artgen {

namespace {

constexpr double kScale = 0.42;  // atlas cards (280 x 392) drawn at about 118 x 165
constexpr double kCw = kCardWidth * kScale;
constexpr double kCh = kCardHeight * kScale;
constexpr double kFaceUpStep = 58;
constexpr double kFaceDownStep = 20;

int Id(int rank, int suit) { return rank * 4 + suit; }

struct Scene {
    const Theme& theme;
    const PackedAtlas& cards;
    const PackedAtlas& ui;
    cairo_t* cr;
};

void Card(Scene& s, int id, double x, double y) {
    DrawSprite(s.cr, s.ui, "card_shadow", x - 8 * kScale * 2, y - 6 * kScale * 2, kScale);
    DrawSprite(s.cr, s.cards, std::to_string(id), x, y, kScale);
}
void Back(Scene& s, double x, double y) { Card(s, 52, x, y); }
void Base(Scene& s, int sprite, double x, double y) { DrawSprite(s.cr, s.cards, std::to_string(sprite), x, y, kScale); }

// A pile: `down` backs, then the face-up ids; returns the y of the last card.
double Pile(Scene& s, double x, double y, int down, const std::vector<int>& up) {
    for (int i = 0; i < down; ++i, y += kFaceDownStep) Back(s, x, y);
    for (std::size_t i = 0; i < up.size(); ++i) {
        Card(s, up[i], x, y);
        if (i + 1 < up.size()) y += kFaceUpStep;
    }
    return y;
}

// A bold white arrow with a soft shadow along a quadratic curve from (x0, y0) to (x1, y1).
void Arrow(Scene& s, double x0, double y0, double x1, double y1, double bend = 0.25) {
    cairo_t* cr = s.cr;
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    const double dx = x1 - x0, dy = y1 - y0;
    const double cx = mx - dy * bend, cy = my + dx * bend;
    const double angle = std::atan2(y1 - cy, x1 - cx);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_save(cr);
        if (pass == 0) {
            cairo_translate(cr, 3, 4);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        } else {
            cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        }
        cairo_set_line_width(cr, 12);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        const double ex = x1 - 22 * std::cos(angle), ey = y1 - 22 * std::sin(angle);
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, x0 + (cx - x0) * 2 / 3, y0 + (cy - y0) * 2 / 3, ex + (cx - ex) * 2 / 3,
                       ey + (cy - ey) * 2 / 3, ex, ey);
        cairo_stroke(cr);
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x1 - 40 * std::cos(angle - 0.5), y1 - 40 * std::sin(angle - 0.5));
        cairo_line_to(cr, x1 - 40 * std::cos(angle + 0.5), y1 - 40 * std::sin(angle + 0.5));
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// Rings where a finger taps.
void Tap(Scene& s, double x, double y) {
    cairo_t* cr = s.cr;
    for (int i = 0; i < 3; ++i) {
        for (int pass = 0; pass < 2; ++pass) {
            // A dark rim under the white ring keeps it visible on a card face.
            if (pass == 0) cairo_set_source_rgba(cr, 0.05, 0.1, 0.08, 0.6 - i * 0.15);
            else cairo_set_source_rgba(cr, 1, 1, 1, 0.95 - i * 0.25);
            cairo_set_line_width(cr, pass == 0 ? 11 : 5);
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 20 + i * 16, 0, 2 * M_PI);
            cairo_stroke(cr);
        }
    }
    SetColor(cr, s.theme.accent);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, 11, 0, 2 * M_PI);
    cairo_fill(cr);
}

void Tick(Scene& s, double cx, double cy) {
    cairo_t* cr = s.cr;
    SetColor(cr, s.theme.accent);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 34, 0, 2 * M_PI);
    cairo_fill(cr);
    DrawSprite(cr, s.ui, "icon_check", cx - kIconSize * 0.3, cy - kIconSize * 0.3, 0.6);
}

// A round HUD-like button with one of the interface icons.
void IconButton(Scene& s, const char* icon, double cx, double cy, double size) {
    cairo_t* cr = s.cr;
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, size / 2, 0, 2 * M_PI);
    cairo_fill(cr);
    const double k = size * 0.62 / kIconSize;
    DrawSprite(cr, s.ui, icon, cx - kIconSize * k / 2, cy - kIconSize * k / 2, k);
}

// A key cap with its name.
void Key(Scene& s, const std::string& name, double x, double y, double w) {
    cairo_t* cr = s.cr;
    constexpr double h = 78;
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    RoundedRect(cr, x + 2, y + 6, w, h, 12);
    cairo_fill(cr);
    SetColor(cr, s.theme.face);
    RoundedRect(cr, x, y, w, h, 12);
    cairo_fill(cr);
    SetColor(cr, s.theme.faceEdge);
    cairo_set_line_width(cr, 3);
    RoundedRect(cr, x, y, w, h, 12);
    cairo_stroke(cr);
    SetColor(cr, s.theme.dark);
    SelectFont(cr, FontStyle::Bold, 34);
    TextCentred(cr, name, x + w / 2, y + h / 2);
}

void Felt(Scene& s) {
    cairo_t* cr = s.cr;
    PaintBackground(cr, s.theme, kTutorialWidth, kTutorialHeight);
    // Rounded corners: the picture sits on a light panel.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    RoundedRect(cr, 0, 0, kTutorialWidth, kTutorialHeight, 28);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

void PageFoundations(Scene& s) {
    // Four foundations, each built up from its Ace; an Ace flies to the empty one.
    const double top = 70, gap = 40, left = (kTutorialWidth - 4 * kCw - 3 * gap) / 2;
    const int tops[3][3] = {{Id(0, 0), Id(1, 0), Id(2, 0)}, {Id(0, 2), Id(1, 2), Id(4, 2)}, {Id(0, 1), -1, -1}};
    for (int f = 0; f < 4; ++f) {
        const double x = left + f * (kCw + gap);
        Base(s, 53, x, top);
        if (f == 3) continue;
        for (int k = 0; k < 3 && tops[f][k] >= 0; ++k) Card(s, tops[f][k], x, top - k * 2);
    }
    Card(s, Id(0, 3), left + 3 * (kCw + gap) - 150, top + kCh + 150);
    Arrow(s, left + 3 * (kCw + gap) - 150 + kCw, top + kCh + 170, left + 3 * (kCw + gap) + kCw / 2, top + kCh + 14, 0.3);
    Card(s, Id(3, 0), left + kCw * 0.5, top + kCh + 150);
    Arrow(s, left + kCw * 0.5 + kCw / 2, top + kCh + 146, left + kCw / 2, top + kCh + 14, -0.25);
}

void PageBuild(Scene& s) {
    // A red six goes on a black seven.
    const double y = 80;
    Pile(s, 190, y, 2, {Id(6, 0)});
    Card(s, Id(5, 2), 560, y + 140);
    Arrow(s, 560, y + 180, 190 + kCw + 10, y + 2 * kFaceDownStep + 70, 0.2);
    Tick(s, 190 + kCw + 20, y + 2 * kFaceDownStep + kCh + 70);
}

void PageRun(Scene& s) {
    // A run moves together; the card it uncovers turns over.
    const double y = 60;
    const double last = Pile(s, 150, y, 2, {Id(7, 2), Id(6, 0)});
    Pile(s, 560, y, 1, {Id(8, 1)});
    Arrow(s, 150 + kCw + 10, last + 40, 560, y + kFaceDownStep + kCh * 0.55, -0.25);
}

void PageKing(Scene& s) {
    // Only a King (and what lies on it) may fill an empty pile.
    const double y = 80;
    Base(s, 54, 560, y);
    const double last = Pile(s, 170, y, 3, {Id(12, 2), Id(11, 0)});
    Arrow(s, 170 + kCw + 10, last - kFaceUpStep + 30, 560, y + kCh * 0.45, -0.2);
}

void PageStock(Scene& s) {
    // Tap the stock: cards go to the waste, the top one can be played.
    const double y = 120;
    Back(s, 620, y);
    Back(s, 616, y - 4);
    const int waste[3] = {Id(9, 1), Id(4, 3), Id(7, 0)};
    for (int i = 0; i < 3; ++i) Card(s, waste[i], 180 + i * 56, y);
    Tap(s, 620 + kCw / 2, y + kCh / 2);
    Arrow(s, 610, y + kCh + 40, 180 + 2 * 56 + kCw / 2, y + kCh + 30, -0.35);
}

void PageTap(Scene& s) {
    // Tap a card to send it to its best place; the hint frames a move.
    const double y = 60;
    const double last = Pile(s, 160, y, 2, {Id(3, 3)});
    Pile(s, 560, y, 3, {Id(4, 0)});
    Tap(s, 160 + kCw / 2, last + kCh * 0.55);
    Arrow(s, 160 + kCw + 16, last + kCh * 0.4, 560 - 6, y + 3 * kFaceDownStep + kCh * 0.8, -0.25);
    DrawSprite(s.cr, s.ui, "hint_frame", 560 - 7 * kScale * 2, y + 3 * kFaceDownStep - 7 * kScale * 2, kScale);
    IconButton(s, "icon_hint", 720, 470, 92);
    IconButton(s, "icon_undo", 610, 470, 92);
}

void PageAuto(Scene& s) {
    // Every card face up: the Auto button plays them home.
    const double y = 200, gap = 22, left = (kTutorialWidth - 5 * kCw - 4 * gap) / 2;
    const std::vector<std::vector<int>> piles = {
        {Id(12, 0), Id(11, 2)}, {Id(10, 3)}, {Id(12, 2), Id(11, 1), Id(10, 2)}, {Id(9, 1)}, {Id(12, 1)}};
    for (std::size_t p = 0; p < piles.size(); ++p) Pile(s, left + p * (kCw + gap), y, 0, piles[p]);
    for (int f = 0; f < 4; ++f) Card(s, Id(8, f), left + (f + 0.5) * (kCw + gap), 20);
    IconButton(s, "icon_autocomplete", kTutorialWidth - 92, kTutorialHeight - 92, 120);
}

void PageKeys(Scene& s) {
    // The desktop keys, each beside the button it stands for.
    struct Row {
        const char* key;
        double width;
        const char* icon;
    };
    const Row rows[] = {{"Ctrl + Z", 220, "icon_undo"}, {"H", 90, "icon_hint"}, {"N", 90, "icon_newgame"},
                        {"Space", 200, "stock"},        {"Esc", 120, "icon_back"}};
    double y = 40;
    for (const Row& row : rows) {
        const double x = 480 - 40 - row.width;
        Key(s, row.key, x, y, row.width);
        if (std::string(row.icon) == "stock") {
            DrawSprite(s.cr, s.cards, "52", 530 + 40 - kCardWidth * 0.11, y - 4, 0.22);
        } else {
            IconButton(s, row.icon, 530 + 40, y + 39, 84);
        }
        y += 98;
    }
}

}  // namespace

std::vector<Canvas> RenderTutorialPages() {
    const Theme& theme = Themes().front();
    const PackedAtlas cards = PackAtlas("card", "card.png", PaintCardSet(theme), 8 * (kCardWidth + 4));
    const PackedAtlas ui = PackAtlas("ui", "ui.png", PaintUiSet(theme), 1024);
    std::vector<Canvas> pages;
    for (int page = 0; page < kTutorialPages; ++page) {
        Canvas canvas(kTutorialWidth, kTutorialHeight);
        Scene s{theme, cards, ui, canvas.Cr()};
        Felt(s);
        switch (page) {
        case 0: PageFoundations(s); break;
        case 1: PageBuild(s); break;
        case 2: PageRun(s); break;
        case 3: PageKing(s); break;
        case 4: PageStock(s); break;
        case 5: PageTap(s); break;
        case 6: PageAuto(s); break;
        default: PageKeys(s); break;
        }
        pages.push_back(std::move(canvas));
    }
    return pages;
}

}  // namespace artgen
