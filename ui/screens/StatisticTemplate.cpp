/*
 * Builds the whole object tree of the statistics dialog in code and hands the pieces to
 * StattisticUI through its public pointers. BuildStatisticTemplate makes the frame, the level
 * slider, the header with its arrows, the paged viewport with its three pages and the reset
 * button. On each page Row and Chart create the widgets and return the objects that the page's
 * script keeps, so the scripts need no search by name. The figures are not filled in here:
 * StattisticUI refreshes the page scripts when the dialog is shown. The page order (draw-one,
 * draw-three, Vegas) has to match the title list in StattisticUI.cpp.
 */
#include "ui/screens/StatisticTemplate.h"

#include "progression/ConfigManager.h"
#include "ui/Xlabel.h"
#include "ui/screens/Draw1Stats.h"
#include "ui/screens/Draw3Stats.h"
#include "ui/screens/LevelSliderTemplate.h"
#include "ui/screens/LevelSliderView.h"
#include "ui/screens/RecentGamesChart.h"
#include "ui/screens/ScreenWidgets.h"
#include "ui/screens/StattisticUI.h"
#include "ui/screens/VegasStats.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace ScreenWidgets;

namespace {

// Size of one page and also the distance between neighbouring pages; the header, the rows and the
// chart are all measured from it.
constexpr eng::Vector2 kPage{880.0f, 1020.0f};
constexpr float kRowHeight = 74.0f;
constexpr float kChartHeight = 220.0f;
const eng::Color kRow{0.16f, 0.17f, 0.2f, 0.05f};
const eng::Color kTimeDot{0.2f, 0.45f, 0.85f, 1.0f};
const eng::Color kGold{0.95f, 0.72f, 0.2f, 1.0f};

// A figure is a plain text without a localization key, unlike the captions, which are Xlabels.
eng::Text* Value(eng::GameObject* go, float size, eng::TextAnchor align) {
    return AddPlainText(go, size, true, kInk, align);
}

// One figure: its caption on the left, its value on the right, on a faint band.
eng::Text* Row(eng::GameObject* page, int index, const char* key) {
    // Counted from the page's centre: the top edge is at 510, row 0 is centred at 460 and each
    // further row is 74 lower, so row 5 is at 90.
    const float y = kPage.y * 0.5f - 50.0f - static_cast<float>(index) * kRowHeight;
    // The band is 8 units shorter than the row step, which leaves a gap between neighbours.
    eng::GameObject* row = Child(page, key, {kPage.x, kRowHeight - 8.0f}, {0.0f, y});
    // Only even rows get a band, which gives the list its stripes.
    if (index % 2 == 0) row->AddComponent<eng::Image>()->SetColor(kRow);
    // The caption box spans -140 ± 280 and the value box 270 ± 150. The two meet near x = 130, and
    // because the caption is left-aligned and the value right-aligned, the texts grow towards each
    // other from the outer edges.
    Xlabel* caption = AddLabel(Child(row, "Caption", {560.0f, kRowHeight}, {-140.0f, 0.0f}), 40.0f, false, kSoftInk);
    caption->SetKey(key);
    caption->GetGameObject()->GetComponent<eng::Text>()->SetAlignment(eng::TextAnchor::MiddleLeft);
    return Value(Child(row, "Value", {300.0f, kRowHeight}, {270.0f, 0.0f}), 44.0f, eng::TextAnchor::MiddleRight);
}

// Builds the recent-games chart with its caption, legend and streaks, with `top` as the upper edge
// of the box. The box is 370 high, so its centre lies 185 below `top`; the caption, centred at 160
// and 50 high, ends exactly at the box's upper edge. The function only creates the parts and
// registers them with the RecentGamesChart.
RecentGamesChart* Chart(eng::GameObject* page, float top) {
    eng::GameObject* box = Child(page, "Recent", {kPage.x, kChartHeight + 150.0f}, {0.0f, top - (kChartHeight + 150.0f) * 0.5f});
    auto* chart = box->AddComponent<RecentGamesChart>();
    Xlabel* caption = AddLabel(Child(box, "Caption", {kPage.x, 50.0f}, {0.0f, kChartHeight * 0.5f + 50.0f}), 36.0f, true, kInk);
    caption->SetKey("Stattistic_Recent");
    eng::GameObject* area = Child(box, "Bars", {kPage.x - 40.0f, kChartHeight}, {0.0f, 0.0f});
    area->AddComponent<eng::Image>()->SetColor(kRow);
    chart->chartHeight = kChartHeight;
    // The 840 units of the area are shared evenly between the kept games. The first centre lies
    // half a slot inside the left edge and the last half a slot inside the right one, whatever the
    // value of Kept.
    const float slot = (kPage.x - 40.0f) / static_cast<float>(GameHistoryPage::Kept);
    for (std::size_t i = 0; i < GameHistoryPage::Kept; ++i) {
        const float x = -((kPage.x - 40.0f) * 0.5f) + slot * (static_cast<float>(i) + 0.5f);
        eng::GameObject* bar = Child(area, "Bar", {slot - 8.0f, 10.0f}, {x, 0.0f});
        // Anchored to the middle of the bottom edge: x still runs from the centre, while y is
        // counted from the base line of the chart.
        bar->Transform()->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        auto* image = bar->AddComponent<eng::Image>();
        image->SetRaycastTarget(false);
        // Each pass adds one bar and one dot, so bars[i] and dots[i] share a slot. The objects all
        // carry the same names, so these lists are the way to tell them apart.
        chart->bars.push_back(image);
        eng::GameObject* dot = Child(area, "Time", {14.0f, 14.0f}, {x, 0.0f});
        dot->Transform()->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        auto* disc = dot->AddComponent<eng::Image>();
        disc->SetSprite(ConfigManager::ProgressionSprite("disc"));
        disc->SetColor(kTimeDot);
        disc->SetRaycastTarget(false);
        chart->dots.push_back(disc);
    }
    Xlabel* none = AddLabel(Child(area, "NoGames", {kPage.x - 80.0f, 80.0f}, {0.0f, 0.0f}), 36.0f, false, kSoftInk);
    none->SetKey("Stattistic_NoGames");
    // The chart gets the object rather than the label, so the message can be switched as a whole;
    // it is left active here.
    chart->emptyText = none->GetGameObject();
    // The legend and the streaks under the chart.
    const float under = -kChartHeight * 0.5f - 45.0f;
    // `under` is -110 - 45 = -155, so the legend spans -180 to -130 and still lies within the box,
    // whose lower edge is at -185.
    eng::GameObject* legend = Child(box, "Legend", {kPage.x, 50.0f}, {0.0f, under});
    // One legend entry, with x as the centre of the 26-unit mark. The label box starts at x + 20,
    // 7 units right of the mark's edge. Without a sprite the mark stays a plain rectangle.
    auto swatch = [&](const char* name, eng::Color colour, float x, const char* key, const char* sprite) {
        eng::GameObject* sw = Child(legend, name, {26.0f, 26.0f}, {x, 0.0f});
        auto* image = sw->AddComponent<eng::Image>();
        if (sprite) image->SetSprite(ConfigManager::ProgressionSprite(sprite));
        image->SetColor(colour);
        Xlabel* label = AddLabel(Child(legend, key, {180.0f, 50.0f}, {x + 110.0f, 0.0f}), 32.0f, false, kSoftInk);
        label->SetKey(key);
        label->GetGameObject()->GetComponent<eng::Text>()->SetAlignment(eng::TextAnchor::MiddleLeft);
    };
    swatch("Won", {0.18f, 0.6f, 0.36f, 1.0f}, -400.0f, "Stattistic_ChartWon", nullptr);
    swatch("Lost", {0.62f, 0.64f, 0.68f, 1.0f}, -190.0f, "Stattistic_ChartLost", nullptr);
    // Uses the same colour and sprite as the dots in the chart, so a change to kTimeDot reaches
    // both.
    swatch("TimeDot", kTimeDot, 20.0f, "Stattistic_ChartTime", "disc");
    eng::GameObject* streaks = Child(box, "Streaks", {kPage.x, 60.0f}, {0.0f, under - 60.0f});
    // The caption ends at x + 110, right-aligned, and the count starts at x + 120, left-aligned,
    // which keeps the two 10 units apart however long the texts are. Returns the count for the
    // chart to fill.
    auto streak = [&](const char* key, float x) {
        Xlabel* label = AddLabel(Child(streaks, key, {330.0f, 60.0f}, {x - 55.0f, 0.0f}), 32.0f, false, kSoftInk);
        label->SetKey(key);
        label->GetGameObject()->GetComponent<eng::Text>()->SetAlignment(eng::TextAnchor::MiddleRight);
        return Value(Child(streaks, "Count", {80.0f, 60.0f}, {x + 160.0f, 0.0f}), 44.0f, eng::TextAnchor::MiddleLeft);
    };
    chart->streakText = streak("Stattistic_Streak", -230.0f);
    chart->bestStreakText = streak("Stattistic_BestStreak", 200.0f);
    return chart;
}

// Page 0 sits at the content's origin, page 1 at 880 and page 2 at 1760. The viewport is given the
// same kPage, so one page turn moves by exactly one page.
eng::GameObject* Page(eng::GameObject* content, const char* name, int index) {
    return Child(content, name, kPage, {static_cast<float>(index) * kPage.x, 0.0f});
}

// A round button at least as large as the minimum touch size. The back icon serves both
// directions: `flip` mirrors it by a scale of -1 on x. The icon takes no pointer hits, so the disc
// behind it receives the press.
eng::Button* Arrow(eng::GameObject* parent, const char* name, float x, bool flip) {
    eng::GameObject* go = Child(parent, name, {MinTouchSide, MinTouchSide}, {x, 0.0f});
    eng::Image* disc = AddPanelImage(go, "button_round", kButtonLightPlain);
    disc->SetType(eng::Image::Type::Simple);
    disc->SetColor(kButtonLightPlain);
    eng::GameObject* icon = Child(go, "Icon", {56.0f, 56.0f}, {0.0f, 0.0f});
    eng::Image* glyph = AddPanelImage(icon, "icon_back", kInk);
    glyph->SetType(eng::Image::Type::Simple);
    glyph->SetColor(kInk);
    glyph->SetRaycastTarget(false);
    if (flip) icon->Transform()->SetLocalScale({-1.0f, 1.0f, 1.0f});
    auto* button = go->AddComponent<eng::Button>();
    button->SetTargetGraphic(disc);
    return button;
}

} // namespace

// Expects an empty root for the dialog. The frame comes first, because everything else hangs on
// the content object it returns.
void BuildStatisticTemplate(eng::GameObject& root) {
    eng::GameObject* content = BuildDialogFrame(root, GameScreen::Statistic, {1000.0f, 1700.0f}, "Stattistic_Title");
    auto* ui = root.AddComponent<StattisticUI>();
    ui->gameScreen = GameScreen::Statistic;
    ui->ParentScreen = GameScreen::none;
    ui->BG = content->Transform();
    // The title belongs to the dialog frame and is found by name. Without it TitleRect stays null
    // and the orientation layout skips it.
    if (eng::GameObject* title = content->FindChild("txtTitle")) ui->TitleRect = title->Transform();
    // The click handlers hold this reference instead of the raw pointer and test it, so a click
    // that arrives after the dialog is gone does nothing.
    eng::Ref<StattisticUI> self(ui);
    // A starting position only: StattisticUI::OnOrientationHaveChanged places the slider, the
    // pages and the reset button again at every show, so a lasting move has to be made in its
    // Layout values.
    ui->levelSliderView = BuildLevelSlider(content, {-300.0f, 570.0f});

    eng::GameObject* pagesBlock = Child(content, "PagesBlock", {kPage.x, kPage.y + 120.0f}, {0.0f, -90.0f});
    ui->PagesRect = pagesBlock->Transform();
    // The header is centred at 530 and 120 high, so its lower edge is at 470. The viewport below,
    // centred at -40 and 1020 high, has its upper edge at the same 470.
    eng::GameObject* header = Child(pagesBlock, "PageTitle", {kPage.x, 120.0f}, {0.0f, kPage.y * 0.5f + 20.0f});
    ui->scrollText = AddLabel(Child(header, "Title", {500.0f, 100.0f}, {0.0f, 0.0f}), 52.0f, true, kInk);
    ui->lefthToggle = Arrow(header, "btnLeft", -370.0f, false);
    ui->righthToggle = Arrow(header, "btnRight", 370.0f, true);
    ui->lefthToggle->OnClick().Subscribe([self] {
        if (self) self->MovePage(-1);
    });
    ui->righthToggle->OnClick().Subscribe([self] {
        if (self) self->MovePage(1);
    });

    const PagedViewport viewport = AddPagedViewport(pagesBlock, kPage, {0.0f, -40.0f});
    eng::GameObject* pages = viewport.content;
    ui->StatScroll = viewport.scroll;

    // Six rows fit above the chart: 510 - 50 - 444 = 16, while the band of row 5 ends at 57.
    // Another row would need this value lowered.
    const float chartTop = kPage.y * 0.5f - 50.0f - 6.0f * kRowHeight;
    for (int d = 0; d < 2; ++d) {
        eng::GameObject* page = Page(pages, d == 0 ? "Draw1" : "Draw3", d);
        // Draw3Stats derives from Draw1Stats, so one loop body fills both pages through the base
        // pointer.
        Draw1Stats* stats = d == 0 ? page->AddComponent<Draw1Stats>() : page->AddComponent<Draw3Stats>();
        stats->GamePlayed = Row(page, 0, "Stattistic_Played");
        stats->GameWon = Row(page, 1, "Stattistic_Won");
        stats->HighScore = Row(page, 2, "Stattistic_HighScore");
        stats->FewestMove = Row(page, 3, "Stattistic_FewestMove");
        stats->FastestWin = Row(page, 4, "Stattistic_FastestWin");
        stats->TotalTime = Row(page, 5, "Stattistic_TotalTime");
        stats->chart = Chart(page, chartTop);
        // The cast back to Draw3Stats holds because the pass with d == 1 created that type.
        if (d == 0) ui->draw1StatsScript = stats;
        else ui->draw3StatsScript = static_cast<Draw3Stats*>(stats);
    }
    // The Vegas page has five rows but keeps the same chart height, so the chart does not jump
    // when the pages are turned. Its HighScore text stands under the caption "Stattistic_Bank".
    eng::GameObject* vegasPage = Page(pages, "Vegas", 2);
    auto* vegas = vegasPage->AddComponent<VegasStats>();
    vegas->GamePlayed = Row(vegasPage, 0, "Stattistic_Played");
    vegas->GameWon = Row(vegasPage, 1, "Stattistic_Won");
    vegas->HighScore = Row(vegasPage, 2, "Stattistic_Bank");
    vegas->MoneyWon = Row(vegasPage, 3, "Stattistic_MoneyWon");
    vegas->MoneyLose = Row(vegasPage, 4, "Stattistic_MoneyLose");
    vegas->chart = Chart(vegasPage, chartTop);
    ui->vegasStatScript = vegas;

    eng::GameObject* resetRow = Child(content, "Reset", {520.0f, 130.0f}, {0.0f, -735.0f});
    ui->ResetRect = resetRow->Transform();
    Xlabel* resetText = nullptr;
    // AddButton hands the button's label back through the last argument, and the key is set on it
    // right after.
    eng::Button* reset = AddButton(resetRow, "btnReset", "button_light", kButtonLightPlain, kInk, {520.0f, 130.0f},
                                   {0.0f, 0.0f}, &resetText);
    resetText->SetKey("Stattistic_Reset");
    reset->OnClick().Subscribe([self] {
        if (self) self->ResetClick();
    });
}
