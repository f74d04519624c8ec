/*
 * Builds the daily challenge screen: a header, a calendar block with two month pages, and a footer
 * for the chosen day. Each part is created here and stored in a DailyUI field, and DailyUI later
 * fills, moves and switches it. Day cells are not made here directly; each page gets a factory
 * that its DatePicker calls. The pages, the month toggles and DailyUI share one numbering, 0 for
 * last month and 1 for this month.
 */
#include "ui/screens/DailyTemplate.h"

#include "progression/ConfigManager.h"
#include "ui/HToggle.h"
#include "ui/HToggleGroup.h"
#include "ui/Xlabel.h"
#include "ui/screens/DailyStatus.h"
#include "ui/screens/DailyUI.h"
#include "ui/screens/DatePicker.h"
#include "ui/screens/DayToggle.h"
#include "ui/screens/ScreenWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace ScreenWidgets;

namespace {

// A step is a cell plus its gap: 130 - 120 leaves 10 units between columns and 108 - 104 leaves 4
// between rows. The grid of seven by six steps is 910 by 648.
constexpr float kCellStep = 130.0f;
constexpr float kRowStep = 108.0f;
constexpr eng::Vector2 kCell{120.0f, 104.0f};
constexpr float kDisc = 92.0f;
constexpr eng::Vector2 kGrid{7 * kCellStep, 6 * kRowStep};
const eng::Color kGold{0.95f, 0.72f, 0.2f, 1.0f};
const eng::Color kOpen{0.18f, 0.5f, 0.32f, 1.0f};
const eng::Color kClosed{0.16f, 0.17f, 0.2f, 0.07f};
const eng::Color kDark{0.16f, 0.17f, 0.2f, 0.35f};

// Adds a tinted progression sprite centred in its parent. It takes no taps, so it can lie over a
// control without blocking it.
eng::Image* Shape(eng::GameObject* parent, const char* name, const char* sprite, eng::Vector2 size, eng::Color colour) {
    eng::GameObject* go = Child(parent, name, size, {0.0f, 0.0f});
    auto* image = go->AddComponent<eng::Image>();
    image->SetSprite(ConfigManager::ProgressionSprite(sprite));
    image->SetColor(colour);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

// One day cell: a disc (open, closed or solved), the number, the check of a solved day and the
// ring of the chosen day.
DailyStatus* BuildDayCell(eng::GameObject* container) {
    eng::GameObject* cell = Child(container, "Day Toggle", kCell, {0.0f, 0.0f});
    // The discs ignore taps, so this gives the cell a surface of its own to be tapped on.
    cell->AddComponent<eng::HitArea>();
    auto* status = cell->AddComponent<DailyStatus>();
    auto* day = cell->AddComponent<DayToggle>();
    // The three discs share size and place. A solved day turns on both Enable and Done, and Done
    // is created later so that the gold covers the green.
    status->Enable = Shape(cell, "Enable", "disc", {kDisc, kDisc}, kOpen);
    status->Disable = Shape(cell, "Disable", "disc", {kDisc, kDisc}, kClosed);
    status->Done = Shape(cell, "Done", "disc", {kDisc, kDisc}, kGold);
    eng::GameObject* check = Child(cell, "CheckMark", {54.0f, 54.0f}, {0.0f, 0.0f});
    eng::Image* mark = AddPanelImage(check, "icon_check", eng::Color::White());
    mark->SetType(eng::Image::Type::Simple);
    mark->SetColor(eng::Color::White());
    mark->SetRaycastTarget(false);
    status->CheckMark = check;
    eng::GameObject* label = Child(cell, "Label", kCell, {0.0f, 0.0f});
    status->Label = AddPlainText(label, 42.0f, true, eng::Color::White(), eng::TextAnchor::MiddleCenter);
    day->dayText = status->Label;
    // The ring is 92 + 18 = 110 units wide and so stands 9 units outside the disc on every side.
    eng::Image* ring = Shape(cell, "Selected", "ring", {kDisc + 18.0f, kDisc + 18.0f}, kGold);
    auto* toggle = cell->AddComponent<eng::Toggle>();
    toggle->SetTargetGraphic(status->Enable);
    // As the toggle's graphic, the ring shows and hides with the toggle's state; DailyStatus never
    // touches it.
    toggle->SetGraphic(ring->GetGameObject());
    status->toggle = toggle;
    return status;
}

DatePicker* BuildPage(eng::GameObject* content, DailyUI* ui, const char* name, float x, bool isLastMonth) {
    eng::GameObject* page = Child(content, name, kGrid, {x, 0.0f});
    auto* picker = page->AddComponent<DatePicker>();
    picker->dailyUI = ui;
    picker->IsLastMonth = isLastMonth;
    picker->DayContainer = page;
    picker->dayGroup = page->AddComponent<eng::ToggleGroup>();
    // Allows a page to have no day chosen.
    picker->dayGroup->SetAllowSwitchOff(true);
    // Cells in reading order: seven a row, six rows.
    auto next = std::make_shared<int>(0);
    // The counter sits behind a shared_ptr so that copies of this std::function advance the same
    // number. It is never set back, so a page has to make its 42 cells once and reuse them: a 43rd
    // call (i = 42) would land in a seventh row at y -378.
    picker->DayToggleTemplate = [next](eng::GameObject* container) {
        DailyStatus* cell = BuildDayCell(container);
        const int i = (*next)++;
        // Cell 0 goes to (-390, 270). Cell 10 has column 3 and row 1, which gives (0, 162), and
        // the last one, 41, goes to (390, -270).
        cell->GetGameObject()->Transform()->SetAnchoredPosition(
            {(static_cast<float>(i % 7) - 3.0f) * kCellStep, (2.5f - static_cast<float>(i / 7)) * kRowStep});
        return cell;
    };
    return picker;
}

} // namespace

void BuildDailyTemplate(eng::GameObject& root) {
    root.Transform()->StretchToParent();
    root.AddComponent<eng::Image>()->SetColor(kBackdrop);
    eng::GameObject* content = Child(&root, "UIContent", {1080.0f, 1610.0f}, {0.0f, 0.0f});
    AddPanelImage(content, "panel", kPanelPlain);
    auto* ui = root.AddComponent<DailyUI>();
    ui->gameScreen = GameScreen::DailyChallenge;
    ui->ParentScreen = GameScreen::GameMode;
    // DailyUI resizes this rect when the orientation changes. The header parts below are anchored
    // to its top edge and corners, so they follow without being placed again.
    ui->BG = content->Transform();
    eng::Ref<DailyUI> self(ui);

    // Header: back on the left, the month in the middle, the trophies on the right.
    eng::GameObject* back = Child(content, "btnBack", {MinTouchSide, MinTouchSide}, {0.0f, 0.0f});
    back->Transform()->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    back->Transform()->SetAnchoredPosition({100.0f, -90.0f});
    eng::Image* backDisc = AddPanelImage(back, "button_round", kButtonLightPlain);
    backDisc->SetType(eng::Image::Type::Simple);
    backDisc->SetColor(kButtonLightPlain);
    eng::Image* arrow = AddPanelImage(Child(back, "Icon", {56.0f, 56.0f}, {0.0f, 0.0f}), "icon_back", kInk);
    arrow->SetType(eng::Image::Type::Simple);
    arrow->SetColor(kInk);
    arrow->SetRaycastTarget(false);
    auto* backButton = back->AddComponent<eng::Button>();
    backButton->SetTargetGraphic(backDisc);
    // The handler keeps a Ref instead of a raw pointer and tests it before the call, as the screen
    // may be gone by then.
    backButton->OnClick().Subscribe([self] {
        if (self) self->BackClick();
    });
    eng::GameObject* title = Child(content, "MonthTitle", {600.0f, 100.0f}, {0.0f, 0.0f});
    title->Transform()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    title->Transform()->SetAnchoredPosition({0.0f, -90.0f});
    ui->monthText = AddLabel(title, 64.0f, true, kInk);
    eng::GameObject* trophy = Child(content, "Trophy", {220.0f, 90.0f}, {0.0f, 0.0f});
    trophy->Transform()->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    trophy->Transform()->SetAnchoredPosition({-150.0f, -90.0f});
    ui->Trophy = trophy->Transform();
    eng::Image* cup = AddPanelImage(Child(trophy, "Icon", {70.0f, 70.0f}, {-60.0f, 0.0f}), "icon_trophy", kGold);
    cup->SetType(eng::Image::Type::Simple);
    cup->SetColor(kGold);
    cup->SetRaycastTarget(false);
    ui->TrophyText = AddPlainText(Child(trophy, "Count", {140.0f, 90.0f}, {50.0f, 0.0f}), 46.0f, true, kInk,
                               eng::TextAnchor::MiddleLeft);

    // The calendar block: month toggles, the star bar, the weekdays and the two pages.
    eng::GameObject* calendar = Child(content, "Calendar", {kGrid.x, 1100.0f}, {0.0f, 40.0f});
    ui->Calendar = calendar->Transform();
    auto* group = calendar->AddComponent<HToggleGroup>();
    // The order matters: DailyUI passes a toggle's index straight to SetPage and a page number
    // straight to ToggleClick, so entry 0 must be last month and entry 1 this month.
    group->hToggles = {AddChoice(calendar, "toggleLastMonth", "Daily_LastMonth", {330.0f, 100.0f}, {-180.0f, 500.0f}),
                       AddChoice(calendar, "toggleThisMonth", "Daily_ThisMonth", {330.0f, 100.0f}, {180.0f, 500.0f})};
    ui->MonthToggleGroup = group;

    eng::GameObject* stars = Child(calendar, "Stars", {760.0f, 60.0f}, {0.0f, 390.0f});
    eng::Image* star = AddPanelImage(Child(stars, "Star", {64.0f, 64.0f}, {-350.0f, 0.0f}), "icon_star", kGold);
    star->SetType(eng::Image::Type::Simple);
    star->SetColor(kGold);
    star->SetRaycastTarget(false);
    eng::GameObject* bar = Child(stars, "Bar", {640.0f, 40.0f}, {30.0f, 0.0f});
    auto* track = bar->AddComponent<eng::Image>();
    track->SetColor({0.16f, 0.17f, 0.2f, 0.12f});
    track->SetRaycastTarget(false);
    eng::GameObject* fill = Child(bar, "StarFiller", {0.0f, 0.0f}, {0.0f, 0.0f});
    fill->Transform()->StretchToParent();
    ui->StarFiller = fill->AddComponent<eng::Image>();
    // The fill amount shows how much of the bar is drawn, so the rect can stay stretched over the
    // whole track. DailyUI::updateStarSlider moves it on from the 0 set here.
    ui->StarFiller->SetType(eng::Image::Type::Filled);
    ui->StarFiller->SetColor(kGold);
    ui->StarFiller->SetFillAmount(0.0f);
    ui->StarFiller->SetRaycastTarget(false);
    // Created after the filler so that the count is drawn over it.
    eng::GameObject* count = Child(bar, "Count", {0.0f, 0.0f}, {0.0f, 0.0f});
    count->Transform()->StretchToParent();
    ui->StarText = AddPlainText(count, 30.0f, true, kInk, eng::TextAnchor::MiddleCenter);

    eng::GameObject* weekdays = Child(calendar, "Weekdays", {kGrid.x, 60.0f}, {0.0f, 300.0f});
    // Uses the column step of the day grid, from x -390 to 390, so each name stands above its
    // column. The order of the weekday keys has to agree with the weekday DatePicker puts in the
    // first column.
    for (int i = 0; i < 7; ++i) {
        Xlabel* name = AddLabel(Child(weekdays, "Day", {kCellStep, 60.0f}, {(static_cast<float>(i) - 3.0f) * kCellStep, 0.0f}),
                                34.0f, true, kSoftInk);
        name->SetKey("Daily_weekday_" + std::to_string(i));
    }

    // Two pages side by side in a clipped viewport: page 0 last month, page 1 this month.
    const PagedViewport viewport = AddPagedViewport(calendar, kGrid, {0.0f, -60.0f});
    eng::GameObject* pages = viewport.content;
    ui->horizontalScrollSnap = viewport.scroll;
    ui->lastMonthCalender = BuildPage(pages, ui, "LastMonth", 0.0f, true);
    ui->currentMonthCalender = BuildPage(pages, ui, "CurrentMonth", kGrid.x, false);

    // The footer: the chosen day, its status and crown, and the play button.
    eng::GameObject* footer = Child(content, "Footer", {1000.0f, 240.0f}, {0.0f, -580.0f});
    eng::Image* footerBack = AddPanelImage(footer, "button_light", kButtonLightPlain);
    footerBack->SetRaycastTarget(false);
    // The positions in this block are the portrait ones, repeated in kPortrait of DailyUI.cpp.
    // DailyUI applies its own table whenever the screen is shown, so a change made only here would
    // not last.
    ui->Footer = footer->Transform();
    eng::GameObject* crownOn = Child(footer, "Crow", {110.0f, 110.0f}, {-370.0f, 11.0f});
    Shape(crownOn, "Icon", "crown", {110.0f, 110.0f}, kGold);
    // The same object serves two fields: CrowOn switches it on and off, Crow moves and scales it.
    // The picture is a child, so it follows both. The dark crown is built the same way.
    ui->CrowOn = crownOn;
    ui->Crow = crownOn->Transform();
    eng::GameObject* crownOff = Child(footer, "CrowDark", {110.0f, 110.0f}, {-370.0f, 3.0f});
    Shape(crownOff, "Icon", "crown", {110.0f, 110.0f}, kDark);
    ui->CrowOff = crownOff;
    ui->CrowDark = crownOff->Transform();
    eng::GameObject* dayRect = Child(footer, "DayText", {360.0f, 70.0f}, {-125.0f, 41.5f});
    // The outer rect is what DailyUI moves for the orientation, while the text inside it only
    // changes its alignment.
    ui->DayText_Orientation = dayRect->Transform();
    ui->DayText = AddPlainText(Child(dayRect, "Text", {360.0f, 70.0f}, {0.0f, 0.0f}), 50.0f, true, kInk,
                            eng::TextAnchor::UpperLeft);
    eng::GameObject* statusRect = Child(footer, "StatusText", {360.0f, 60.0f}, {-125.0f, -19.0f});
    ui->StatusText_Orientation = statusRect->Transform();
    ui->StatusText = AddLabel(Child(statusRect, "Text", {360.0f, 60.0f}, {0.0f, 0.0f}), 40.0f, false, kSoftInk);
    Xlabel* play = nullptr;
    eng::Button* playButton = AddButton(footer, "btnPlay", "button", kButtonPlain, eng::Color::White(), {300.0f, 130.0f},
                                        {254.0f, -9.0f}, &play);
    ui->PlayButtonText = play;
    ui->BntPlay = playButton->GetGameObject()->Transform();
    // Only forwards the tap; which day is played is decided by DailyUI::PlayClick.
    playButton->OnClick().Subscribe([self] {
        if (self) self->PlayClick();
    });
}
