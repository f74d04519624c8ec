/*
 * Drives the statistics dialog built by BuildStatisticTemplate. Each show refreshes the three
 * pages, sets title and arrows for the current page, applies the layout for the orientation and
 * starts a routine that fills the level bar once the game state is ready. An arrow only asks the
 * scroll view to move; title and arrows then follow from the scroll view's page event, the same
 * path for arrows and swipes. The events from the hub are subscribed with this object as owner and
 * dropped together when it is destroyed.
 */
#include "ui/screens/StattisticUI.h"

#include "presentation/OrientationManager.h"
#include "progression/EndOfGame.h"
#include "session/GameStates.h"
#include "ui/HEventSystem.h"
#include "ui/UIManager.h"
#include "ui/Xlabel.h"
#include "ui/screens/Draw1Stats.h"
#include "ui/screens/Draw3Stats.h"
#include "ui/screens/LevelSliderView.h"
#include "ui/screens/ScreenActions.h"
#include "ui/screens/VegasStats.h"
#include "util/Existing.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// Indexed by page number, in the order in which the template lays out the pages. A further page
// also needs the clamp in OnBeginShow and the choice in OnPageChanged extended.
const char* const kPageTitles[] = {"Stattistic_Draw1", "Stattistic_Draw3", "Stattistic_Vegas"};

// Panel size, the positions of the three movable blocks, the scale of the level slider and the x
// of the dialog title for one orientation.
struct Layout {
    eng::Vector2 bg, slider, pages, reset;
    float sliderScale;
    float titleX;
};
// The player above the pages in portrait, beside them in landscape.
constexpr Layout kPortrait{{1000.0f, 1700.0f}, {-300.0f, 590.0f}, {0.0f, -140.0f}, {0.0f, -735.0f}, 1.0f, 0.0f};
// Slider, reset button and title share x = -560 and form the left column. The 880-wide pages
// around x = 300 span -140 to 740, inside the panel's ±900.
constexpr Layout kLandscape{{1800.0f, 1200.0f}, {-560.0f, 230.0f}, {300.0f, -20.0f}, {-560.0f, -420.0f}, 1.1f, -560.0f};

} // namespace

void StattisticUI::OnInit() {
    GUIBaseDialogHandler::OnInit();
    HEventSystem* hub = HEventSystem::Instance();
    // Shared by the three events that can change the level or the name. The name is refreshed even
    // when there is no GameStates to give the level.
    auto refreshBar = [this] {
        if (GameStates* states = Existing<GameStates>(false); states && levelSliderView)
            levelSliderView->SetSlider(states->GetLevelInfo());
        if (levelSliderView) levelSliderView->RefreshName();
    };
    hub->OnCheatExp.Subscribe(refreshBar, this);
    hub->LoginSuccess.Subscribe(refreshBar, this);
    hub->LoadUserProfileSuccess.Subscribe(refreshBar, this);
    hub->OnOrientationHaveChanged.Subscribe([this] { OnOrientationHaveChanged(); }, this);
    if (StatScroll) StatScroll->OnPageChanged().Subscribe([this](int page) { OnPageChanged(page); }, this);
}

void StattisticUI::OnStart() {
    GUIBaseDialogHandler::OnStart();
    // Switches off the text's parent, so whatever surrounds the text disappears with it.
    if (user_Noti_Text && user_Noti_Text->GetGameObject()->Parent()) user_Noti_Text->GetGameObject()->Parent()->SetActive(false);
    if (scrollText) scrollText->SetKey(kPageTitles[0]);
}

void StattisticUI::OnDestroy() {
    // The hub is asked for only while an application exists, so the teardown of the program does
    // not reach for it.
    if (eng::Application::Current()) HEventSystem::Instance()->UnsubscribeAll(this);
}

void StattisticUI::OnBeginShow(const std::any& parameter) {
    GUIBaseDialogHandler::OnBeginShow(parameter);
    if (levelSliderView) levelSliderView->RefreshName();
    RefreshPages();
    // The page event reports changes only, so arrows and title are set here for the page the
    // scroll view is already on.
    ShowArrows(StatScroll ? StatScroll->CurrentPage() : 0);
    if (scrollText) scrollText->SetKey(kPageTitles[StatScroll ? std::clamp(StatScroll->CurrentPage(), 0, 2) : 0]);
    OnOrientationHaveChanged();
    StartRoutine(refreshWhenReady());
}

eng::Routine StattisticUI::refreshWhenReady() {
    // The level is known once the start-up has read the profile.
    co_await eng::WaitUntil([] {
        // A missing GameStates also ends the wait; otherwise the routine would never finish.
        const GameStates* states = Existing<GameStates>(false);
        return !states || states->DoneInit;
    });
    // Looked up again, since the wait can end with no GameStates at all.
    if (GameStates* states = Existing<GameStates>(false); states && levelSliderView)
        levelSliderView->SetSlider(states->GetLevelInfo());
}

void StattisticUI::RefreshPages() {
    if (draw1StatsScript) draw1StatsScript->Refresh();
    if (draw3StatsScript) draw3StatsScript->Refresh();
    if (vegasStatScript) vegasStatScript->Refresh();
}

// Hides the arrow that would lead past an end: of three pages, page 0 shows only the right arrow
// and page 2 only the left. Without a scroll view the last page is taken to be 2.
void StattisticUI::ShowArrows(int page) {
    const int last = StatScroll ? StatScroll->PageCount() - 1 : 2;
    if (righthToggle) righthToggle->GetGameObject()->SetActive(page < last);
    if (lefthToggle) lefthToggle->GetGameObject()->SetActive(page > 0);
}

void StattisticUI::OnPageChanged(int page) {
    ScreenActions::SendButton(GameScreen::Statistic, fmt::format("_{}", page));
    ScreenActions::PlaySound("UI Move");
    if (scrollText) scrollText->SetKey(page == 0 ? kPageTitles[0] : page == 1 ? kPageTitles[1] : kPageTitles[2]);
    ShowArrows(page);
}

// A step past either end is ignored and does not wrap: from page 2 of 3, a step of 1 gives 3 and
// returns. Title and arrows are left to OnPageChanged.
void StattisticUI::MovePage(int step) {
    if (!StatScroll) return;
    const int target = StatScroll->CurrentPage() + step;
    if (target < 0 || target >= StatScroll->PageCount()) return;
    StatScroll->SetPage(target, true);
}

// Only asks; the statistics are cleared in the first callback, once the player has confirmed.
void StattisticUI::ResetClick() {
    ScreenActions::SendButton(GameScreen::Statistic, "_reset");
    UIManager* ui = Existing<UIManager>();
    if (!ui) return;
    // The box may be answered when this dialog is gone. The reset is then still carried out and
    // saved, and only the refresh of the pages is skipped.
    eng::Ref<StattisticUI> self(this);
    ui->ShowPopUp(
        "Popup_ResetStatistics_text", "Popup_ResetStatistics_title",
        [self] {
            ScreenActions::SendButton(GameScreen::Statistic, "_resetconfirmed");
            if (GameStates* states = Existing<GameStates>(false)) {
                // Cleared before RefreshPages runs, so that the pages show the new figures.
                EndOfGame::ResetStats(states->playerStat);
                states->SaveSoon();
            }
            if (self) self->RefreshPages();
            if (UIManager* manager = Existing<UIManager>()) manager->DoNoThing();
        },
        [] {}, "Popup_ResetStatistics_yes_text", "Popup_ResetStatistics_no_text", false);
}

// Runs at every show as well as on the event. Without an OrientationManager the portrait layout
// applies.
void StattisticUI::OnOrientationHaveChanged() {
    auto* orientation = Existing<OrientationManager>();
    const Layout& l = !orientation || orientation->IsPortrait ? kPortrait : kLandscape;
    if (BG) BG->SetSizeDelta(l.bg);
    if (levelSliderView) {
        eng::RectTransform* t = levelSliderView->GetGameObject()->Transform();
        t->SetAnchoredPosition(l.slider);
        t->SetLocalScale({l.sliderScale, l.sliderScale, 1.0f});
    }
    if (PagesRect) PagesRect->SetAnchoredPosition(l.pages);
    // Only the title's x changes below; its y stays as the dialog frame set it.
    if (ResetRect) ResetRect->SetAnchoredPosition(l.reset);
    // In landscape the dialog's title heads the player's column, clear of the page title.
    if (TitleRect) TitleRect->SetAnchoredPosition({l.titleX, TitleRect->AnchoredPosition().y});
}
