/*
 * Runs the result dialog from its WinUiData through the show and hide steps of the base dialog.
 * OnBeginShow sets up the buttons, the level bar and, in Vegas, the bank figures; OnEndShow then
 * counts from those figures, so it relies on OnBeginShow having run. The stock button is off from
 * OnBeginShow until OnEndHide. Other owners are looked up at each use, and a step whose owner is
 * absent is skipped.
 */
#include "ui/screens/WinUI.h"

#include "presentation/CinematicTool.h"
#include "presentation/OrientationManager.h"
#include "progression/ConfigManager.h"
#include "progression/DailyRules.h"
#include "session/GameStates.h"
#include "table/GameManager.h"
#include "table/StockButton.h"
#include "ui/GameplayUI.h"
#include "ui/HEventSystem.h"
#include "ui/UIManager.h"
#include "ui/Xlabel.h"
#include "ui/screens/LevelSliderView.h"
#include "ui/screens/ScreenActions.h"
#include "util/Existing.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <any>

namespace {

// The count-up of time, moves and score.
constexpr float kCountUp = 1.5f;

// One column in portrait; in landscape the player on the left, the game on the right.
struct Layout {
    // bg is a size and avatarScale a factor; the other values are anchored positions.
    eng::Vector2 bg, avatar;
    float avatarScale;
    eng::Vector2 score, play, title;
};
constexpr Layout kPortrait{{975.0f, 1200.0f}, {-300.0f, 240.0f}, 1.0f, {0.0f, -90.0f}, {0.0f, -400.0f}, {0.0f, 440.0f}};
// Score, play button and title share x = 312, which makes the right column.
constexpr Layout kLandscape{{1650.0f, 950.0f}, {-476.0f, 100.0f}, 1.2f, {312.0f, 80.0f}, {312.0f, -260.0f}, {312.0f, 315.0f}};

} // namespace

std::string WinUI::calculateTime(int seconds) { return GameplayUI::FormatTime(seconds); }

void WinUI::OnInit() {
    GUIBaseDialogHandler::OnInit();
    HEventSystem* hub = HEventSystem::Instance();
    // Both subscriptions carry this as their owner, so the single UnsubscribeAll(this) in
    // OnDestroy removes them together.
    hub->OnCheatExp.Subscribe([this] { OnCheatExp(); }, this);
    hub->OnOrientationHaveChanged.Subscribe([this] { OnOrientationHaveChanged(); }, this);
}

void WinUI::OnDestroy() {
    if (sequenceResult && sequenceResult->IsActive()) sequenceResult->Kill();
    if (eng::Application::Current()) HEventSystem::Instance()->UnsubscribeAll(this);
}

void WinUI::SetStockInteractable(bool interactable) {
    if (auto* stock = Existing<StockButton>()) stock->SetEnabled(interactable);
}

void WinUI::OnBeginShow(const std::any& parameter) {
    GUIBaseDialogHandler::OnBeginShow(parameter);
    // A show without a WinUiData parameter keeps the data already held.
    if (const auto* given = std::any_cast<WinUiData>(&parameter)) data = *given;
    GameStates* states = Existing<GameStates>(false);
    m_isVegas = states && states->currentGameState.ModeStates == gamesModeState::Vegas;

    if (levelSliderView) {
        levelSliderView->RefreshName();
        if (levelSliderView->AvatarNoti) levelSliderView->AvatarNoti->SetActive(data.lastIsShowNotiProfile);
        // The bar starts at the level before the win; OnEndShow moves it on to nextLevel once the
        // dialog is open.
        levelSliderView->SetSlider(data.lastLevel);
    }
    // The end of the game held the table still until now.
    if (auto* ui = Existing<UIManager>()) ui->ReleaseInput("win");
    SetStockInteractable(false);
    // Switched on again first, because an earlier daily win may have hidden it.
    if (nextgameBtGo) nextgameBtGo->SetActive(true);
    if (m_isVegas && states) {
        // The bank after the win, counted up from the bank before it.
        const auto& vegas = states->playerStat.Vegas;
        // Added in 64 bits and clamped, since the sum of two 32-bit amounts can overflow. With
        // MoneyCost -520, MoneyWon 600 and a Score of 100, TotalScore becomes 80.
        data.TotalScore = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            static_cast<std::int64_t>(vegas.MoneyCost) + vegas.MoneyWon, INT32_MIN, INT32_MAX));
        // Must follow TotalScore, from which it is derived. In the same example Score changes from
        // the win, 100, to the bank before it, 80 - 100 = -20, and the counter later runs from -20
        // to 80.
        data.Score = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            static_cast<std::int64_t>(data.TotalScore) - data.Score, INT32_MIN, INT32_MAX));
    }
    if (ScoreLabel) ScoreLabel->SetKey(m_isVegas ? "Stattistic_Bank" : "Result_Score");
    if (bestScoreGo) bestScoreGo->SetActive(false);
    if (states && states->currentGameState.ModeStates == gamesModeState::Daily) {
        // The draw mode of the game just won, whatever the daily screen showed last.
        const bool isDraw1 = states->playerStat.setting.Draw1;
        const auto next = DailyRules::ContinueDay(states->playerStat.dailyDatas, isDraw1, states->DayPlaying,
                                                  GameStates::Today());
        // With no day left to continue with, the next button goes; otherwise the day is placed in
        // the HUD before ContinueClick can call its NewGameClick.
        if (!next) {
            if (nextgameBtGo) nextgameBtGo->SetActive(false);
        } else if (auto* hud = Existing<GameplayUI>(false)) {
            hud->dayPick = *next;
        }
    }
    for (eng::GameObject* fx : WinFxs)
        if (fx) fx->SetActive(true);
    if (ReplayBnt) ReplayBnt->SetInteractable(!m_isVegas);
    if (ReplayBntImage && ButtonSprites[m_isVegas ? 1 : 0]) ReplayBntImage->SetSprite(ButtonSprites[m_isVegas ? 1 : 0]);
    if (ReplayBntImage) ReplayBntImage->SetAlpha(m_isVegas ? 0.45f : 1.0f);
    // Lays the dialog out for the present orientation, whatever it was at the last show.
    OnOrientationHaveChanged();
}

void WinUI::OnEndShow() {
    GUIBaseDialogHandler::OnEndShow();
    // Start values are written now so that the texts agree with the counters' first step.
    if (WinTime) WinTime->SetText("00:00");
    if (WinStep) WinStep->SetText("0");
    if (WinScore) WinScore->SetText(std::to_string(data.Score));
    // A sequence left from an earlier show would write to the same texts as the new one.
    if (sequenceResult && sequenceResult->IsActive()) sequenceResult->Kill();
    if (levelSliderView)
        levelSliderView->TweenSlider(data.lastLevel, data.nextLevel, ConfigManager::Instance()->UserLevelConfigAsset.expPerWin);

    // The tweens may outlive the dialog, so they hold a checked reference instead of this: the
    // alive check covers the sequence, and each counter tests self again before it writes.
    eng::Ref<WinUI> self(this);
    sequenceResult = eng::Tweens::CreateSequence();
    sequenceResult->SetTarget(eng::Tweens::TargetOf(GetGameObject()));
    sequenceResult->SetAliveCheck([self] { return self.Get() != nullptr; });
    auto counter = [self](int from, int to, auto show) {
        return eng::Tweens::Int(from, to, kCountUp, [self, show](int v) {
                   if (self) show(*self, v);
               })->SetEase(eng::Ease::OutQuad);
    };
    // Time is appended and the other two are joined to it, so all three run together and end after
    // kCountUp seconds. A PlayTime of 125 ends at "02:05".
    sequenceResult->Append(counter(0, data.PlayTime, [](WinUI& w, int v) {
        if (w.WinTime) w.WinTime->SetText(calculateTime(v));
    }));
    sequenceResult->Join(counter(0, data.Step, [](WinUI& w, int v) {
        if (w.WinStep) w.WinStep->SetText(std::to_string(v));
    }));
    // In Vegas data.Score is already the bank before the win, worked out in OnBeginShow.
    sequenceResult->Join(counter(data.Score, data.TotalScore, [](WinUI& w, int v) {
        if (w.WinScore) w.WinScore->SetText(std::to_string(v));
    }));
}

void WinUI::OnBeginHide(const std::any& parameter) {
    GUIBaseDialogHandler::OnBeginHide(parameter);
    // The win show ends with the dialog.
    if (auto* tool = Existing<CinematicTool>(false)) tool->NotifyEndCinematic.Raise();
    for (eng::GameObject* fx : WinFxs)
        if (fx) fx->SetActive(false);
}

void WinUI::OnEndHide(bool isDestroy) {
    GUIBaseDialogHandler::OnEndHide(isDestroy);
    SetStockInteractable(true);
}

void WinUI::ContinueClick() {
    ScreenActions::SendButton(GameScreen::Result, "_continue");
    // Hidden first: whatever the closing ends must be over before the next deal starts flying.
    if (auto* ui = Existing<UIManager>()) ui->HideDialog(GameScreen::Result);
    if (auto* hud = Existing<GameplayUI>(false)) hud->NewGameClick();
}

void WinUI::ReplayClick() {
    // The button is disabled in Vegas too; this also stops a call that does not come through it.
    if (m_isVegas) return;
    ScreenActions::SendButton(GameScreen::Result, "_dealreplay");
    GameStates* states = Existing<GameStates>(false);
    // Read before the table deals again, so the counter below is chosen by the game that was just
    // won. Without a session it counts as Random, as does any mode other than Winning and Daily.
    const gamesModeState mode = states ? states->currentGameState.ModeStates : gamesModeState::Random;
    if (auto* ui = Existing<UIManager>()) ui->HideDialog(GameScreen::Result);
    if (auto* table = Existing<GameManager>(false)) table->ReplayDeal();
    const char* counter = mode == gamesModeState::Winning ? "gameplay_level_id_replay_winning"
                          : mode == gamesModeState::Daily ? "gameplay_level_id_replay_daily"
                                                          : "gameplay_level_id_replay_random";
    ScreenActions::AddJourney(counter);
}

void WinUI::ProfileClick() {
    ScreenActions::SendButton(GameScreen::Result, "_profile");
    if (auto* ui = Existing<UIManager>()) ui->ShowDialog(GameScreen::Profiles, GameScreen::Result);
    // The flag is cleared in the saved profile, and the badge below separately, because the badge
    // was set from data and does not follow the flag.
    if (GameStates* states = Existing<GameStates>(false)) {
        states->playerStat.isNotiProfile = false;
        states->SaveSoon();
    }
    if (levelSliderView && levelSliderView->AvatarNoti) levelSliderView->AvatarNoti->SetActive(false);
}

void WinUI::OnCheatExp() {
    // Jumps straight to the present level, without the tween used after a win.
    if (GameStates* states = Existing<GameStates>(false); states && levelSliderView)
        levelSliderView->SetSlider(states->GetLevelInfo());
}

void WinUI::OnOrientationHaveChanged() {
    auto* orientation = Existing<OrientationManager>();
    // Without an orientation manager the portrait layout is used.
    const Layout& l = !orientation || orientation->IsPortrait ? kPortrait : kLandscape;
    if (BG) BG->SetSizeDelta(l.bg);
    if (AvatarButtonRect) {
        AvatarButtonRect->SetAnchoredPosition(l.avatar);
        AvatarButtonRect->SetLocalScale({l.avatarScale, l.avatarScale, 1.0f});
    }
    if (ScoreRect) ScoreRect->SetAnchoredPosition(l.score);
    if (PlayButtonRect) PlayButtonRect->SetAnchoredPosition(l.play);
    if (TitleRect) TitleRect->SetAnchoredPosition(l.title);
}
