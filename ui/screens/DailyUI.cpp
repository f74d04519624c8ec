/*
 * Runs the daily challenge screen. The first InitDaily event or the first showing prepares both
 * month pages, and each opening starts a routine that picks a day and a page. Swipes, month
 * toggles and that routine meet in OnChange, which sets the title and lets updateInfo refresh the
 * star bar, crown, texts and play button. updateInfo also stores the day on view in m_picked, and
 * PlayClick passes it to the GameplayUI. Progress is read from the GameStates profile at each use,
 * not kept here.
 */
#include "ui/screens/DailyUI.h"

#include "presentation/OrientationManager.h"
#include "progression/DailyRules.h"
#include "session/GameStates.h"
#include "ui/GameplayUI.h"
#include "ui/HEventSystem.h"
#include "ui/HToggleGroup.h"
#include "ui/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/Xlabel.h"
#include "ui/screens/DailyStatus.h"
#include "ui/screens/DatePicker.h"
#include "ui/screens/ScreenActions.h"
#include "util/Existing.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace {

struct Place {
    eng::Vector2 pos;
    float scale = 1.0f;
};
// Both tables below are filled by position, so a new or moved field must be changed in the two of
// them as well.
struct Layout {
    eng::Vector2 bg, footerSize, footer;
    Place play, crown, crownDark;
    eng::Vector2 dayText, statusText;
    eng::TextAnchor dayAlign, statusAlign;
    eng::Vector2 calendar;
};
// A column in portrait (the footer under the calendar); in landscape the footer is a panel on the
// right of the calendar.
const Layout kPortrait{{1080.0f, 1610.0f}, {1000.0f, 240.0f}, {0.0f, -580.0f}, {{254.0f, -9.0f}, 1.1f},
                       {{-370.0f, 11.0f}, 1.0f}, {{-370.0f, 3.0f}, 1.0f},
                       {-125.0f, 41.5f}, {-125.0f, -19.0f}, eng::TextAnchor::UpperLeft, eng::TextAnchor::LowerLeft,
                       {0.0f, 40.0f}};
// The 910 wide calendar grid, centred at -370, spans -825 to 85. The footer, 653 wide at 506.5,
// starts at 180, so the two stand side by side inside the 1800 wide panel.
const Layout kLandscape{{1800.0f, 1250.0f}, {653.0f, 665.5f}, {506.5f, -130.0f}, {{16.0f, -214.0f}, 1.3f},
                        {{0.0f, 182.0f}, 1.8f}, {{0.0f, 169.0f}, 1.8f},
                        {0.0f, 36.0f}, {0.0f, -24.5f}, eng::TextAnchor::UpperCenter, eng::TextAnchor::LowerCenter,
                        {-370.0f, -110.0f}};

constexpr float kStarFill = 0.2f;
constexpr float kTitleFade = 0.2f;

void Put(eng::RectTransform* rect, const Place& place) {
    if (!rect) return;
    rect->SetAnchoredPosition(place.pos);
    rect->SetLocalScale({place.scale, place.scale, 1.0f});
}

// Points into GameStates and is null when there is none in the scene. Callers fetch it again each
// time instead of storing it.
PlayerStat* Profile() {
    GameStates* states = Existing<GameStates>(false);
    return states ? &states->playerStat : nullptr;
}

} // namespace

const std::vector<DailyStatus*>& DailyUI::CurrentMonthDailyGO() const {
    // The method returns a reference, so a missing page needs an empty list that outlives the
    // call.
    static const std::vector<DailyStatus*> none;
    return currentMonthCalender ? currentMonthCalender->MonthCells : none;
}

const std::vector<DailyStatus*>& DailyUI::LastMonthDailyGO() const {
    static const std::vector<DailyStatus*> none;
    return lastMonthCalender ? lastMonthCalender->MonthCells : none;
}

// Looks up the screen itself and does nothing when there is none. Days count from 1 and cells from
// 0, so day 1 is cells[0]; with 30 cells, day 31 is ignored, as is an empty entry.
void DailyUI::MarkDailyCellDone(int day, bool currentMonthPage) {
    DailyUI* screen = Existing<DailyUI>();
    if (!screen) return;
    const auto& cells = currentMonthPage ? screen->CurrentMonthDailyGO() : screen->LastMonthDailyGO();
    if (day < 1 || static_cast<std::size_t>(day) > cells.size() || !cells[static_cast<std::size_t>(day - 1)]) return;
    cells[static_cast<std::size_t>(day - 1)]->ChangetoDoneCheckMark();
}

std::optional<DailyUI::Date> DailyUI::GetContinueDay(Date date, bool draw1) {
    const PlayerStat* stat = Profile();
    if (!stat) return std::nullopt;
    return DailyRules::ContinueDay(stat->dailyDatas, draw1, date, GameStates::Today());
}

void DailyUI::OnInit() {
    GUIBaseDialogHandler::OnInit();
    HEventSystem* hub = HEventSystem::Instance();
    // Passing this as the owner lets OnDestroy drop all the hub's handlers with one call.
    hub->InitDaily.Subscribe([this] { DelayStart(); }, this);
    hub->OnDailyCellDone.Subscribe([](int day, bool currentMonthPage) { MarkDailyCellDone(day, currentMonthPage); }, this);
    hub->OnOrientationHaveChanged.Subscribe([this] { OnOrientationHaveChanged(); }, this);
    if (MonthToggleGroup)
        MonthToggleGroup->ToggleClickAction.Subscribe([this](int index, bool isActionClick) { OnMonthToggle(index, isActionClick); }, this);
    if (horizontalScrollSnap) horizontalScrollSnap->OnPageChanged().Subscribe([this](int page) { OnChange(page); }, this);
    // The screen may be made after the start-up's InitDaily: its pages are made now then.
    if (GameStates* states = Existing<GameStates>(false); states && states->DoneBooting) DelayStart();
}

void DailyUI::OnDestroy() {
    // Both sequences run outside this object, and the title fade works on a plain eng::Text
    // pointer, so they are stopped before the screen goes.
    if (m_titleFade && m_titleFade->IsActive()) m_titleFade->Kill();
    if (m_starTween && m_starTween->IsActive()) m_starTween->Kill();
    if (!eng::Application::Current()) return;
    HEventSystem::Instance()->UnsubscribeAll(this);
}

// Any number other than 0 means this month.
DatePicker* DailyUI::Page(int page) const { return page == 0 ? lastMonthCalender : currentMonthCalender; }

void DailyUI::DelayStart() {
    const Date today = GameStates::Today();
    // Both pages get the same today, so they cannot disagree if midnight passes between the two
    // calls.
    if (lastMonthCalender) lastMonthCalender->Prepare(today);
    if (currentMonthCalender) currentMonthCalender->Prepare(today);
    m_prepared = true;
    // Both are called although updateInfo lets through only the page on view; this way it does not
    // matter here which one that is.
    updateLastMonthInfo();
    updateCurrentMonthInfo();
    // A change of day while the screen is on view: the day picked, the page and its title follow
    // the new calendar, as when the screen opens.
    if (IsActiveAndEnabled()) StartRoutine(autoPickDateOnEnable());
}

void DailyUI::OnBeginShow(const std::any& parameter) {
    GUIBaseDialogHandler::OnBeginShow(parameter);
    const PlayerStat* stat = Profile();
    // The opener may pass a bool to choose the draw mode. The pointer form of any_cast gives null
    // for any other content instead of throwing, and then the saved setting decides.
    if (const bool* draw1 = std::any_cast<bool>(&parameter)) isDraw1 = *draw1;
    else if (stat) isDraw1 = stat->setting.Draw1;
    if (TrophyText) TrophyText->SetText(": " + std::to_string(stat ? stat->Trophy : 0));
    // Covers a showing that comes before any InitDaily; later showings keep the prepared pages.
    if (!m_prepared) DelayStart();
    // The template is built with portrait positions, so the layout is applied at every showing,
    // also when the screen first opens in landscape.
    OnOrientationHaveChanged();
    StartRoutine(autoPickDateOnEnable());
}

eng::Routine DailyUI::autoPickDateOnEnable() {
    // The profile and the pages are read after the wait, so the checks below judge what exists in
    // that later frame.
    co_await eng::NextFrame{};
    const PlayerStat* stat = Profile();
    if (!stat || !lastMonthCalender || !currentMonthCalender) co_return;
    lastMonthCalender->DisplayMonthDays(true);
    currentMonthCalender->DisplayMonthDays(true);
    const Date today = GameStates::Today();
    const Date a = DailyRules::AutoPickDate(stat->dailyDatas, isDraw1, today, 1);
    // The picked day may lie in the month before, and its month selects the page. If today is 3
    // March, a pick of 27 February opens page 0 and a pick of 2 March opens page 1.
    const int page = DateTimeHelpers::IsSameYearMonth(a, today) ? 1 : 0;
    if (horizontalScrollSnap) horizontalScrollSnap->SetPage(page, false);
    if (MonthToggleGroup) MonthToggleGroup->ToggleClick(page, false, false);
    if (page == 1) {
        // The page out of view gets a day too, so turning to it finds a selection. Last month is
        // given its own pick, worked out from its last day; in the other branch this month simply
        // gets today.
        const Date last = DateTimeHelpers::LastDayOfPreviousMonth(today);
        lastMonthCalender->SetSelectedDate(DailyRules::AutoPickDate(stat->dailyDatas, isDraw1, last, 0), true);
        currentMonthCalender->SetSelectedDate(a, true);
    } else {
        currentMonthCalender->SetSelectedDate(today, true);
        lastMonthCalender->SetSelectedDate(a, true);
    }
    // The page on screen decides the day that plays and the title.
    OnChange(page);
}

void DailyUI::updateCurrentMonthInfo() { updateInfo(currentMonthCalender, false); }

void DailyUI::updateLastMonthInfo() { updateInfo(lastMonthCalender, true); }

void DailyUI::updateInfo(DatePicker* page, bool isLastMonth) {
    if (!page) return;
    // Only the page on screen speaks for the footer.
    const int shown = horizontalScrollSnap ? horizontalScrollSnap->CurrentPage() : 1;
    // With page 1 on view, a call for last month compares false with true and stops here, so a
    // hidden page cannot overwrite the footer or m_picked. Without a scroller, this month counts
    // as the page on view.
    if ((shown == 0) != isLastMonth) return;
    updateStarSlider(isLastMonth);
    const PlayerStat* stat = Profile();
    const Date date = page->m_SelectedDate;
    // Without a profile the day counts as unsolved.
    const bool done = stat && DailyRules::StatusOf(stat->dailyDatas, isDraw1, date) == DayStatus::done;
    updateStatus(done, date);
    m_picked = date;
    // Kept in step at every change of the day, not just when play is pressed.
    if (auto* hud = Existing<GameplayUI>(false)) hud->dayPick = date;
}

void DailyUI::updateStarSlider(bool isLastMonth) {
    const PlayerStat* stat = Profile();
    if (!stat || !StarFiller) return;
    const Date today = GameStates::Today();
    // Only the month of this date matters for the count; the last day is a handy way to name the
    // previous month.
    const Date month = isLastMonth ? DateTimeHelpers::LastDayOfPreviousMonth(today) : today;
    const int count = DailyRules::SolvedInMonth(stat->dailyDatas, isDraw1, month);
    if (StarText) StarText->SetText(fmt::format("{}/{}", count, DailyRules::StarDays));
    // The new tween starts from the amount the bar has reached, so turning pages quickly moves it
    // on from there without a jump.
    if (m_starTween && m_starTween->IsActive()) m_starTween->Kill();
    eng::Ref<eng::Image> fill(StarFiller);
    m_starTween = eng::Tweens::CreateSequence();
    // The cast makes this a fraction; dividing two whole numbers would drop everything after the
    // point.
    m_starTween->Append(eng::Tweens::Float(StarFiller->FillAmount(), static_cast<float>(count) / DailyRules::StarDays,
                                           kStarFill, [fill](float v) {
                                               if (fill) fill->SetFillAmount(v);
                                           }));
    // Ends the sequence once the image is gone; the setter above tests the same Ref.
    m_starTween->SetAliveCheck([fill] { return fill.Get() != nullptr; });
}

void DailyUI::updateStatus(bool isDone, Date date) {
    LocalizationManager* loc = LocalizationManager::Instance();
    const unsigned month = static_cast<unsigned>(date.month());
    const unsigned day = static_cast<unsigned>(date.day());
    if (DayText) {
        // Vietnamese puts the day before the month, other languages the month before the day, and
        // each order has its own set of month keys. For 5 March the keys are Daily_month_3 and
        // Home_month_3.
        const bool vietnamese = loc->currentLanguage == Language::Vietnamese;
        DayText->SetText(vietnamese ? fmt::format("{} {}", day, loc->GetLocalizedValue("Daily_month_" + std::to_string(month)))
                                    : fmt::format("{} {}", loc->GetLocalizedValue("Home_month_" + std::to_string(month)), day));
    }
    // These two get keys instead of finished text, so the labels follow a change of language by
    // themselves.
    if (PlayButtonText) PlayButtonText->SetKey(isDone ? "Replay_Button_Label" : "Play_Button_Label");
    if (StatusText) StatusText->SetKey(isDone ? "Daily_Solved" : "Daily_Unsolved");
    if (CrowOn) CrowOn->SetActive(isDone);
    if (CrowOff) CrowOff->SetActive(!isDone);
}

// Runs for swipes as well as for the opening routine, so the toggles are brought into line with
// the page first. The title comes from the page's reference month, not from the chosen day.
void DailyUI::OnChange(int page) {
    if (MonthToggleGroup) MonthToggleGroup->ToggleClick(page, false, false);
    DatePicker* picker = Page(page);
    if (!picker) return;
    changeMonthText("Daily_month_" + std::to_string(static_cast<unsigned>(picker->m_ReferenceDate.month())));
    if (page == 0) updateLastMonthInfo();
    else updateCurrentMonthInfo();
}

void DailyUI::changeMonthText(const std::string& key) {
    if (!monthText || monthText->Key() == key) return;
    eng::Text* text = monthText->GetGameObject()->GetComponent<eng::Text>();
    // The very first title is set at once, since there is no old text to fade out.
    if (!text || monthText->Key().empty()) {
        monthText->SetKey(key);
        return;
    }
    // A fade still under way is stopped wherever it is; the new sequence ends at alpha 1, so the
    // title does not stay half faded.
    if (m_titleFade && m_titleFade->IsActive()) m_titleFade->Kill();
    eng::Ref<Xlabel> label(monthText);
    m_titleFade = eng::Tweens::CreateSequence();
    m_titleFade->Append(eng::Tweens::FadeAlpha(text, 0.0f, kTitleFade));
    // The key changes between the two fades, while the text is invisible.
    m_titleFade->AppendCallback([label, key] {
        if (label) label->SetKey(key);
    });
    m_titleFade->Append(eng::Tweens::FadeAlpha(text, 1.0f, kTitleFade));
}

void DailyUI::OnMonthToggle(int index, bool isActionClick) {
    // Sound and analytics belong to real clicks; the page turns in either case.
    if (isActionClick) {
        ScreenActions::PlaySound("UI Move");
        ScreenActions::SendButton(GameScreen::DailyChallenge, index == 0 ? "_lastmonth" : "_nextmonth");
    }
    if (horizontalScrollSnap) horizontalScrollSnap->SetPage(index, true);
}

void DailyUI::PlayClick() {
    if (GameStates* states = Existing<GameStates>(false)) {
        // The mode this screen was opened with becomes the saved setting, even if it came in as
        // the parameter of OnBeginShow.
        states->playerStat.setting.Draw1 = isDraw1;
        states->SaveSoon();
    }
    ScreenActions::SendButton(GameScreen::DailyChallenge, "_play");
    // The hook is optional and is called only when one has been set.
    if (auto& hook = GUIBaseDialogHandler::Analytics().onChangeGameScreen) hook(GameScreen::GamePlay);
    // The screens close before the deal flies in.
    if (auto* ui = Existing<UIManager>()) {
        ui->HideDialog(GameScreen::GameMode);
        ui->HideDialog(GameScreen::DailyChallenge);
    }
    if (auto* hud = Existing<GameplayUI>(false)) {
        // DailyPlayClick receives only the draw mode, so the day has to be in dayPick before the
        // call.
        hud->dayPick = m_picked;
        hud->DailyPlayClick(isDraw1);
    }
}

void DailyUI::BackClick() {
    ScreenActions::SendButton(GameScreen::DailyChallenge, "_back");
    if (auto& hook = GUIBaseDialogHandler::Analytics().onChangeGameScreen) hook(GameScreen::GameMode);
    if (auto* ui = Existing<UIManager>()) ui->HideDialog(GameScreen::DailyChallenge);
}

void DailyUI::OnOrientationHaveChanged() {
    auto* orientation = Existing<OrientationManager>();
    // Portrait is used when no OrientationManager is in the scene.
    const Layout& l = !orientation || orientation->IsPortrait ? kPortrait : kLandscape;
    if (BG) BG->SetSizeDelta(l.bg);
    if (Footer) {
        Footer->SetSizeDelta(l.footerSize);
        Footer->SetAnchoredPosition(l.footer);
    }
    Put(BntPlay, l.play);
    // Both crowns are placed although one of them is hidden, so updateStatus can swap them without
    // any layout work.
    Put(Crow, l.crown);
    Put(CrowDark, l.crownDark);
    if (DayText_Orientation) DayText_Orientation->SetAnchoredPosition(l.dayText);
    if (StatusText_Orientation) StatusText_Orientation->SetAnchoredPosition(l.statusText);
    if (DayText) DayText->SetAlignment(l.dayAlign);
    if (StatusText)
        if (auto* text = StatusText->GetGameObject()->GetComponent<eng::Text>()) text->SetAlignment(l.statusAlign);
    if (Calendar) Calendar->SetAnchoredPosition(l.calendar);
}
