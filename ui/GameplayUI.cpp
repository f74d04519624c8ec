/*
 * Keeps the heads-up display in step with the game and passes the player's presses on. Hub events,
 * a clock routine and direct calls write into the portrait and landscape widgets, while buttons
 * and shortcuts lead to the table, the hint animation or a dialog. Awake subscribes, Start finds
 * the table's objects and fills the labels, and OnDestroy removes the subscriptions. The landscape
 * bars, their tab and the table's room for them follow isShowLandScapebottom, which a tap on the
 * table flips and a turn to landscape sets back to true.
 */
#include "ui/GameplayUI.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/InputEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "presentation/AnimationManager.h"
#include "presentation/AudioManager.h"
#include "presentation/OrientationManager.h"
#include "rules/GameRules.h"
#include "services/TrackingHelper.h"
#include "services/TrackingLog.h"
#include "table/GameManager.h"
#include "table/GamePlayToolComponent.h"
#include "ui/HEventSystem.h"
#include "ui/LocalizationManager.h"
#include "ui/NewDealConfirm.h"
#include "ui/UIManager.h"
#include "util/Existing.h"
#include "util/GameObjectUtils.h"
#include "util/GameSession.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kAnnounceIn = 0.15f;
constexpr float kAnnounceOut = 0.25f;
// Shared by both bars, the tab's fade and the table's own move, so all end together although the
// top bar travels 140 units and the bottom bar 260.
constexpr float kBarSlide = 0.15f;
// Landscape bars: anchored y in view and slid away.
constexpr float kTopBarIn = -130.0f;
constexpr float kTopBarOut = 10.0f;
constexpr float kBottomBarIn = 0.0f;
constexpr float kBottomBarOut = -260.0f;

// Writes both layouts at once; a null entry is skipped, so a text may exist in one layout only.
void SetPair(const GameplayUI::TextPair& pair, const std::string& text) {
    for (eng::Text* t : pair)
        if (t) t->SetText(text);
}

} // namespace

std::string GameplayUI::FormatTime(int totalS) {
    // A negative time reads 00:00. The hour part appears from 3600 on: 3599 gives 59:59, and 3661
    // splits into 1, 1 and 1 and gives 01:01:01.
    if (totalS < 0) totalS = 0;
    const int h = totalS / 3600;
    const int m = (totalS % 3600) / 60;
    const int s = totalS % 60;
    if (h == 0) return fmt::format("{:02}:{:02}", m, s);
    return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}

std::string GameplayUI::GamemodeLabel(int mode, bool vietnamese, std::chrono::year_month_day day) {
    LocalizationManager* loc = LocalizationManager::Instance();
    switch (static_cast<gamesModeState>(mode)) {
    case gamesModeState::Winning: return loc->GetLocalizedValue("Gameplay_Winning");
    case gamesModeState::Vegas: return loc->GetLocalizedValue("Gameplay_Vegas");
    case gamesModeState::Daily: {
        const unsigned monthNumber = static_cast<unsigned>(day.month());
        const std::string month = loc->GetLocalizedValue(fmt::format("Home_month_{}", monthNumber));
        const unsigned dayNumber = static_cast<unsigned>(day.day());
        const std::string daily = loc->GetLocalizedValue("Gameplay_Daily");
        // Vietnamese puts the day before the month: for 5 March the month text comes from key
        // Home_month_3 and the label ends in "5 month" instead of "month 5".
        if (vietnamese) return fmt::format("{} {} {}", daily, dayNumber, month);
        return fmt::format("{} {} {}", daily, month, dayNumber);
    }
    // Any mode number without a case of its own also gets the random label.
    case gamesModeState::Random:
    default: return loc->GetLocalizedValue("Gameplay_Random");
    }
}

void GameplayUI::Awake() {
    // Each handler is registered with this as its owner, the key by which OnDestroy removes it.
    // The lambdas capture this, so a subscription left behind would call into a destroyed HUD.
    HEventSystem* hub = HEventSystem::Instance();
    hub->OnOrientationHaveChanged.Subscribe([this] { OnOrientationHaveChanged(); }, this);
    hub->BannerAdsButtonDown.Subscribe([this] { buttonDown(); }, this);
    hub->BannerAdsButtonUp.Subscribe([this](float adsize) { buttonUp(adsize); }, this);
    hub->OnThemesSeenChanges.Subscribe([this] { UpdateThemesNoti(); }, this);
    hub->AnnouncementShow.Subscribe([this](const std::string& text) { ShowAnnouncement(text); }, this);
    hub->AnnouncementHide.Subscribe([this](bool isDisable) { HideAnnouncement(isDisable); }, this);
    // The table reports what a step changed; the HUD shows what concerns it.
    hub->DeskChanged.Subscribe(
        [this](const DeskChange& change) {
            // The flags are tested independently, and sureWinLost comes after sureWin, so a change
            // carrying both leaves the offer hidden.
            if (change.sureWin) SetActiveAutoCompleteBt(true);
            if (change.sureWinLost) SetActiveAutoCompleteBt(false);
            if (change.stepChanged) UpdateStep();
        },
        this);
    LocalizationManager::Instance()->ChangeLanguageAction.Subscribe(
        [this] {
            RetextLabels();
            // The mode and draw labels are put together at run time from several parts, so they
            // are rebuilt separately from the fixed captions.
            SetGamemodeText();
        },
        this);
    m_subscribed = true;
}

void GameplayUI::OnDestroy() {
    if (!m_subscribed) return;
    // The hub and the manager may already be gone when the whole application closes.
    if (eng::Application::Current()) {
        HEventSystem::Instance()->UnsubscribeAll(this);
        LocalizationManager::Instance()->ChangeLanguageAction.UnsubscribeOwner(this);
    }
    // The background's click entry also captures this and must go with the HUD; the safe reference
    // gives null if the background was destroyed first.
    if (eng::GameObject* bg = m_background.Get())
        if (auto* trigger = bg->GetComponent<eng::EventTrigger>()) trigger->RemoveOwner(this);
    m_subscribed = false;
}

void GameplayUI::Start() {
    FindTableParts();
    RetextLabels();
    SetGamemodeText();
    UpdateThemesNoti();
    // Called once by hand so that canvases, bars and mask fit the current orientation without
    // waiting for the first event.
    OnOrientationHaveChanged();
    StartRoutine(ClockLoop());
}

// Called again on every turn and mask change: a lookup is repeated only while its reference is
// empty, and the raw pointers are refreshed each time, becoming null once their object is gone.
void GameplayUI::FindTableParts() {
    // The table's objects are held by safe references; the fields follow them.
    if (!m_stock) m_stock = GameManager::Instance()->StockBtImage;
    StockButton = m_stock.Get();
    // The flag keeps repeated calls from adding a second click entry, which would flip the bars
    // twice per tap and so leave them where they were.
    if (!m_backgroundHooked) {
        // A tap on the bare table slides the landscape bars (only clicks: drags stay the table's).
        if (eng::GameObject* bg = eng::GameObject::Find("TableBackground")) {
            eng::EventTrigger::GetOrAdd(bg)->AddEntry(
                eng::EventTriggerType::PointerClick, [this](eng::PointerEventData&) { BgClick(); }, this);
            m_backgroundHooked = true;
            m_background = bg;
        }
    }
    if (!m_mask) m_mask = eng::GameObject::Find("GamePlayMask");
    GamePlayMask = m_mask ? m_mask->Transform() : nullptr;
}

eng::Routine GameplayUI::ClockLoop() {
    for (;;) {
        co_await eng::WaitSeconds(1.0f);
        // The session is read anew on each pass, and the fraction of PlayTime is cut off, so 59.9
        // shows 00:59. While no game is playing the last time stays on display.
        const CurrentGameState& game = GameSession::Current()->Game();
        if (game.isPlaying) CaculateTime(static_cast<int>(game.PlayTime));
    }
}

void GameplayUI::Update() {
    // Holding undo repeats it, one undo per finished restoring animation (each switches the
    // input blocker on for its length).
    if (isHoldUndo && !UIManager::Instance()->IsInputBlocked()) UndoClick();
    DesktopKeys();
}

void GameplayUI::DesktopKeys() {
    // Keyboard shortcuts of the desktop window, for the table only: not while a dialog is open or
    // the table is busy with something that blocks touches (Escape is the back key elsewhere).
    UIManager* ui = UIManager::Instance();
    if (!ui || ui->IsInputBlocked() || ui->IsAnyDialogShowed()) return;
    // A key without a shortcut is passed over and does not use up the frame; the first match
    // returns, so a later key of the same frame cannot act on what the first one started.
    for (const eng::InputEvent& e : eng::Application::Get().GetInput().FrameEvents()) {
        if (e.type != eng::InputEventType::Key) continue;
        if (e.key == "Ctrl+Z") UndoClick();
        else if (e.key == "H") HintsClick();
        else if (e.key == "N") NewGameButtonClick();
        else if (e.key == "Space" || e.key == "Return" || e.key == "Keypad Enter") {
            if (GameManager* table = GameManager::Instance()) table->StockButtonClick();
        } else continue;
        return; // one shortcut a frame
    }
}

// Announcements use this index because, unlike the paired labels, they are shown in the visible
// layout only.
int GameplayUI::CurrentLayout() const { return OrientationManager::Instance()->IsPortrait ? 0 : 1; }

// --- Display ---

void GameplayUI::UpdateStep() { SetPair(StepText, std::to_string(GameSession::Current()->Game().Step)); }

void GameplayUI::UpdateScore(const std::string& text) { SetPair(ScoreText, text); }

void GameplayUI::CaculateTime(int totalS) { SetPair(TimeText, FormatTime(totalS)); }

// Combines the mode from the game, the language and draw setting from the profile, and dayPick, so
// it has to be called again after any of these changes.
void GameplayUI::SetGamemodeText() {
    GameSession* states = GameSession::Current();
    const Setting& setting = states->Profile().setting;
    const bool vietnamese = setting.LanguagePick == Language::Vietnamese;
    SetPair(GamemodeText, GamemodeLabel(static_cast<int>(states->Game().ModeStates), vietnamese, dayPick));
    SetPair(DrawmodeText, LocalizationManager::Instance()->GetLocalizedValue(setting.Draw1 ? "Gameplay_Draw1"
                                                                                          : "Gameplay_Draw3"));
    // The landscape top bar's widths follow the label lengths.
    for (eng::Text* t : {GamemodeText[1], DrawmodeText[1]}) {
        if (!t) continue;
        eng::RectTransform* rt = t->GetTransform();
        // The width is rounded up and given 8 units to spare: a preferred width of 101.3 becomes
        // 110. The height stays as it was.
        rt->SetSizeDelta({std::ceil(t->PreferredSize().x) + 8.0f, rt->SizeDelta().y});
    }
    if (LandScapeTopBar) {
        // Runs after the widths are set, because the groups place their children by them.
        for (auto* group : LandScapeTopBar->GetGameObject()->GetComponentsInChildren<eng::LayoutGroup>(true))
            group->ForceRebuild();
    }
}

// BgClick is a toggle, so it is called here only while the bars are hidden; with the bars in view
// it would slide them away.
void GameplayUI::SetActiveAutoCompleteBt(bool isActive) {
    for (eng::GameObject* bt : AutoCompleteBt)
        if (bt) bt->SetActive(isActive);
    // The landscape offer sits in the bottom bar: slid away, the bars come back to show it.
    if (isActive && !isShowLandScapebottom && !OrientationManager::Instance()->IsPortrait) BgClick();
}

void GameplayUI::ShowAnnouncement(const std::string& text) {
    const int i = CurrentLayout();
    eng::CanvasGroup* group = AnnouncementTextCanvas[i];
    if (!group) return;
    if (AnnouncementText[i]) AnnouncementText[i]->SetText(text);
    // A fade-out still running would pull the alpha back down and could switch the object off at
    // its end, so it is stopped before the new banner starts from zero.
    eng::Tweens::Kill(group);
    group->GetGameObject()->SetActive(true);
    group->SetAlpha(0.0f);
    eng::Tweens::FadeAlpha(group, 1.0f, kAnnounceIn);
}

void GameplayUI::HideAnnouncement(bool isDisable) {
    eng::CanvasGroup* group = AnnouncementTextCanvas[CurrentLayout()];
    if (!group) return;
    eng::Tweens::Kill(group);
    auto tween = eng::Tweens::FadeAlpha(group, 0.0f, kAnnounceOut);
    if (isDisable) {
        // The group may be destroyed before the fade ends, so the callback holds a safe reference
        // and tests it. With isDisable false the object stays active at zero alpha.
        eng::Ref<eng::CanvasGroup> ref(group);
        tween->OnComplete([ref] {
            if (ref) ref->GetGameObject()->SetActive(false);
        });
    }
}

void GameplayUI::UpdateThemesNoti() {
    const auto& seen = GameSession::Current()->Profile().ThemesSeen;
    // Only the number of entries counts: with themeCount 3, two seen themes show the marker and
    // three hide it.
    const bool show = static_cast<int>(seen.size()) < themeCount;
    for (eng::GameObject* noti : {themes_Noti, themes_Noti2})
        if (noti) noti->SetActive(show);
}

void GameplayUI::RetextLabels() {
    LocalizationManager* loc = LocalizationManager::Instance();
    for (auto& [text, key] : localizedLabels)
        if (text) text->SetText(loc->GetLocalizedValue(key));
}

// --- Buttons ---

void GameplayUI::HintsClick() {
    GameSession* states = GameSession::Current();
    // Counted before any answer is looked for, so a press that finds no move counts too.
    GameRules::Count(states->Game().HintCount, 1);
    // The exact hint answers when its setting is on and the solver knows the desk.
    if (exactHint && exactHint()) return;
    MoveFinderHint();
}

void GameplayUI::MoveFinderHint() {
    const std::vector<MoveData> hint = GameManager::Instance()->GetHint();
    // The marker is handled first and returns, so HintAnimation is never given it.
    if (GameRules::IsNoMoveMarker(hint)) {
        eng::Log::Info("Ovov hint: no move left (gameplay_stage_lose)");
        ShowAnnouncement(LocalizationManager::Instance()->GetLocalizedValue("Gameplay_Hint_NoMove"));
        AudioManager::Instance()->Play("Error feedback");
        return;
    }
    AnimationManager::Instance()->HintAnimation(hint);
}

// The press only raises the flag; Update does the undoing while it stays up and input is not
// blocked.
void GameplayUI::UndoDown() { isHoldUndo = true; }

void GameplayUI::UndoUp() { isHoldUndo = false; }

void GameplayUI::UndoClick() {
    if (!GameSession::Current()->Game().isPlaying) return;
    GameManager::Instance()->Undo();
}

void GameplayUI::AutoComplete() {
    // The offer is taken away before the finish starts, so its button cannot be pressed again
    // meanwhile.
    SetActiveAutoCompleteBt(false);
    if (onAutoComplete) onAutoComplete();
    else GamePlayToolComponent::Instance()->AutoComplete();
}

void GameplayUI::GameModeClick() { UIManager::Instance()->ShowDialog(GameScreen::GameMode); }

void GameplayUI::MenuClick() { UIManager::Instance()->ShowDialog(GameScreen::Menu); }

void GameplayUI::ThemesClick() { UIManager::Instance()->ShowDialog(GameScreen::Themes, GameScreen::GamePlay); }

void GameplayUI::DailyClick() { UIManager::Instance()->ShowDialog(GameScreen::DailyChallenge); }

void GameplayUI::NewGameClick() {
    GameSession* states = GameSession::Current();
    const bool draw1 = states->Profile().setting.Draw1;
    // A daily game is dealt again for dayPick; any other mode keeps its mode and takes the draw
    // setting as it stands now.
    if (states->Game().ModeStates == gamesModeState::Daily) {
        DailyPlayClick(draw1);
        return;
    }
    GameManager::Instance()->RandomDeal(states->Game().ModeStates, draw1, true);
}

void GameplayUI::NewGameButtonClick() {
    ConfirmNewDeal([this] { NewGameClick(); });
}

void GameplayUI::DailyPlayClick(bool isDraw1) {
    // The day is copied so that a different pick made while the question is open changes nothing;
    // the deal and the recorded day use the same copy.
    const std::chrono::year_month_day day = dayPick;
    ConfirmNewDeal([day, isDraw1] {
        if (auto* tracking = Existing<TrackingLog>(); tracking && tracking->trackingHelper)
            tracking->trackingHelper->Count("gameplay_level_id_daily");
        GameManager::Instance()->DailyDeal(day, isDraw1);
        GameSession::Current()->SetDayPlaying(day);
    });
}

void GameplayUI::BgClick() {
    if (OrientationManager::Instance()->IsPortrait || !LandScapeTopBar || !LandScapebottom) return;
    // Stopping a slide in progress lets a quick second tap turn the bars round from where they
    // are, without two tweens moving the same bar.
    eng::Tweens::Kill(LandScapeTopBar->GetGameObject());
    eng::Tweens::Kill(LandScapebottom->GetGameObject());
    // The old state is kept because the flag flips before the targets are chosen. From shown, the
    // top bar goes from -130 to 10, the bottom bar from 0 to -260, and the tab appears.
    const bool wasShown = isShowLandScapebottom;
    isShowLandScapebottom = !isShowLandScapebottom;
    eng::Tweens::MoveAnchoredY(LandScapeTopBar, wasShown ? kTopBarOut : kTopBarIn, kBarSlide);
    eng::Tweens::MoveAnchoredY(LandScapebottom, wasShown ? kBottomBarOut : kBottomBarIn, kBarSlide);
    // The table takes the room the bars leave, in step with their slide.
    if (GameManager* table = Existing<GameManager>()) table->SetLandscapeBarsShown(isShowLandScapebottom, kBarSlide);
    ShowBarsTab(!isShowLandScapebottom);
}

void GameplayUI::ShowBarsTab(bool show) {
    if (!LandscapeBarsTab) return;
    auto* group = LandscapeBarsTab->GetComponent<eng::CanvasGroup>();
    // Hiding is immediate and showing fades in; either way an unfinished fade is stopped first. A
    // tab without a canvas group simply appears.
    if (group) eng::Tweens::Kill(group);
    if (!show) {
        LandscapeBarsTab->SetActive(false);
        return;
    }
    LandscapeBarsTab->SetActive(true);
    if (group) {
        group->SetAlpha(0.0f);
        eng::Tweens::FadeAlpha(group, 1.0f, kBarSlide);
    }
}

// --- Orientation and banner ---

void GameplayUI::OnOrientationHaveChanged() {
    const bool portrait = OrientationManager::Instance()->IsPortrait;
    if (PortraitCanvas) PortraitCanvas->SetActive(portrait);
    if (LandcapesCanvas) LandcapesCanvas->SetActive(!portrait);
    // Every turn brings the landscape bars back in view (and the table out of their room).
    ShowBarsTab(false);
    // The zero duration matches the bars, which are put in place below without a slide.
    if (GameManager* table = Existing<GameManager>()) table->SetLandscapeBarsShown(true, 0.0f);
    if (!portrait) {
        // Set on the landscape side only: in portrait the flag has no effect in this class, as
        // BgClick returns early there.
        isShowLandScapebottom = true;
        if (LandScapeTopBar) {
            // A slide still running would carry the bar away from the position set next.
            eng::Tweens::Kill(LandScapeTopBar->GetGameObject());
            LandScapeTopBar->SetAnchoredPosition({0.0f, kTopBarIn});
        }
        if (LandScapebottom) {
            eng::Tweens::Kill(LandScapebottom->GetGameObject());
            LandScapebottom->SetAnchoredPosition({0.0f, kBottomBarIn});
        }
    }
    // A banner shown in the layout just left would reappear, stale, on the way back.
    for (eng::CanvasGroup* group : AnnouncementTextCanvas) {
        if (!group) continue;
        eng::Tweens::Kill(group);
        group->GetGameObject()->SetActive(false);
    }
    FindTableParts();
    if (GamePlayMask) {
        // The table is clipped by this mask in portrait only.
        if (auto* mask = GamePlayMask->GetGameObject()->GetComponent<eng::RectMask>()) mask->SetEnabled(portrait);
    }
    // The release may never reach the button whose canvas was just switched off, and the undo
    // would then go on repeating.
    isHoldUndo = false;
}

// Moves the mask's lower edge and keeps its upper edge in place, whatever the pivot. With pivot
// 0.5, height 1000 and y 500 the top is 1000; a bottom of 200 gives height 800 and y 600, and the
// top is still 1000.
void GameplayUI::SetMaskBottom(float bottom) {
    FindTableParts();
    if (!GamePlayMask) return;
    eng::RectTransform* rt = GamePlayMask;
    const eng::Vector2 pivot = rt->Pivot();
    const eng::Vector2 size = rt->SizeDelta();
    const eng::Vector2 pos = rt->AnchoredPosition();
    const float top = pos.y + size.y * (1.0f - pivot.y);
    const float height = top - bottom;
    rt->SetSizeDelta({size.x, height});
    rt->SetAnchoredPosition({pos.x, bottom + height * pivot.y});
}

void GameplayUI::buttonUp(float adsize) {
    // NaN passes a plain comparison with zero, hence the separate finite test. A refused height
    // leaves the current layout untouched.
    if (!std::isfinite(adsize) || adsize < 0.0f) {
        eng::Log::Warning("HUD: banner height {} ignored", adsize);
        return;
    }
    const auto [w, h] = GameObjectUtils::ScreenSize();
    // The footer is scaled by screen height against 1920 and the mask by width against 1080: on a
    // 1080 by 2400 screen, 150 becomes 120 for the footer and stays 150 for the mask. Without a
    // screen size the value is used unscaled.
    const float footerY = h > 0.0f ? adsize / (h / 1920.0f) : adsize;
    const float maskY = w > 0.0f ? adsize / (w / 1080.0f) : adsize;
    if (footerButton) footerButton->SetAnchoredPosition({0.0f, footerY});
    if (GamePlayButton) GamePlayButton->SetAnchoredPosition({0.0f, footerY});
    SetMaskBottom(maskY);
    // Comes last so that the cards are laid out with the mask already changed.
    GameManager::Instance()->UpdateCardLayout(false);
}

void GameplayUI::buttonDown() {
    if (footerButton) footerButton->SetAnchoredPosition({0.0f, 0.0f});
    if (GamePlayButton) GamePlayButton->SetAnchoredPosition({0.0f, 0.0f});
    // As the upper edge stays fixed, the mask regains exactly the height that buttonUp took from
    // it.
    SetMaskBottom(0.0f);
    GameManager::Instance()->UpdateCardLayout(false);
}
