/*
 * Fills the home screen and leads from it to the other dialogs. OnInit subscribes to profile,
 * login, theme and language events, and OnBeginShow writes today's date; both paths end in the
 * same small refresh methods. The level bar is the exception: RefreshLevelBar marks it as pending,
 * and Update draws it once the session has finished starting. Quick play goes straight back to the
 * table, or through the new-game chooser when the game in play is a daily one.
 */
#include "ui/screens/HomeUI.h"

#include "progression/ConfigManager.h"
#include "progression/Experience.h"
#include "services/PlatformServices.h"
#include "session/GameStates.h"
#include "table/GameManager.h"
#include "ui/GUIDialogBase.h"
#include "ui/GameplayUI.h"
#include "ui/HEventSystem.h"
#include "ui/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/Xlabel.h"
#include "ui/screens/GameModeUI.h"
#include "ui/screens/ScreenActions.h"
#include "ui/screens/SettingUI.h"
#include "util/Existing.h"

#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace {
void Show(GameScreen screen) {
    if (UIManager* ui = Existing<UIManager>()) ui->ShowDialog(screen);
}
} // namespace

void HomeUI::OnInit() {
    GUIBaseDialogHandler::OnInit();
    HEventSystem* hub = HEventSystem::Instance();
    hub->LoadUserProfileSuccess.Subscribe([this] { RefreshLevelBar(); }, this);
    hub->LoginSuccess.Subscribe([this] { ShowUserName(); }, this);
    hub->OnThemesSeenChanges.Subscribe([this] { RefreshThemesBadge(); }, this);
    // These texts and the icon are set by code, so a change of language has to write them again:
    // the guest name, the level caption and the title.
    LocalizationManager::Instance()->ChangeLanguageAction.Subscribe(
        [this] {
            RefreshLanguageIcon();
            ShowUserName();
            SetLevelBar();
        },
        this);
    // The avatar's badge starts hidden; the text's parent is the badge itself.
    if (eng::Text* noti = user_Noti_Text.Get())
        if (eng::RectTransform* badge = noti->GetTransform()->Parent()) badge->GetGameObject()->SetActive(false);
    RefreshLanguageIcon();
}

void HomeUI::OnDestroy() {
    // When the application is already gone, the shared hub and texts are not asked for any more.
    if (!eng::Application::Current()) return;
    HEventSystem::Instance()->UnsubscribeAll(this);
    if (auto* texts = Existing<LocalizationManager>()) texts->ChangeLanguageAction.UnsubscribeOwner(this);
}

void HomeUI::OnBeginShow(const std::any& parameter) {
    GUIBaseDialogHandler::OnBeginShow(parameter);
    const std::chrono::year_month_day today = GameStates::Today();
    // The cast to a plain number matters: a chrono day would print with a leading zero, 05 instead
    // of 5.
    if (eng::Text* day = dayText.Get()) day->SetText(fmt::format("{}", static_cast<unsigned>(today.day())));
    if (Xlabel* month = monthText.Get()) month->SetKey(fmt::format("Home_month_{}", static_cast<unsigned>(today.month())));
    RefreshLevelBar();
    RefreshThemesBadge();
    ShowUserName();
}

void HomeUI::RefreshLanguageIcon() {
    eng::Image* icon = languagesIcon.Get();
    const GameStates* states = Existing<GameStates>();
    if (!icon || !states || languagesSprite.empty()) return;
    // A negative pick turns into a huge number here, fails the range check below and leaves the
    // icon as it is.
    const auto pick = static_cast<std::size_t>(states->playerStat.setting.LanguagePick);
    if (pick < languagesSprite.size() && languagesSprite[pick]) icon->SetSprite(languagesSprite[pick]);
}

void HomeUI::RefreshThemesBadge() {
    eng::Text* text = themes_Noti_Text.Get();
    eng::RectTransform* badge = text ? text->GetTransform()->Parent() : nullptr;
    const GameStates* states = Existing<GameStates>();
    if (!badge || !states) return;
    // The badge shows until a first theme has been seen. Its number is the HUD's theme count, or 3
    // when there is no HUD.
    const bool noneSeen = states->playerStat.ThemesSeen.empty();
    badge->GetGameObject()->SetActive(noneSeen);
    if (noneSeen) {
        const GameplayUI* hud = Existing<GameplayUI>();
        text->SetText(fmt::format("{}", hud ? hud->themeCount : 3));
    }
}

void HomeUI::ShowUserName() {
    eng::Text* name = nameText.Get();
    if (!name) return;
    const std::string user = PlatformServices::Get().UserName();
    name->SetText(user.empty() ? LocalizationManager::Instance()->GetLocalizedValue("Home_Guest") : user);
}

void HomeUI::RefreshLevelBar() {
    // The level is known once the session has finished starting; until then the bar waits.
    m_levelBarPending = true;
    // Called at once so that a ready session fills the bar now and not a frame later.
    Update();
}

void HomeUI::Update() {
    if (!m_levelBarPending) return;
    const GameStates* states = Existing<GameStates>();
    // While the session is starting the flag stays set and the next frame tries again. With no
    // session at all the flag is dropped, and SetLevelBar returns without drawing.
    if (states && !states->DoneInit) return;
    m_levelBarPending = false;
    SetLevelBar();
}

// Draws from the loaded configuration, or from the built-in one when there is no ConfigManager. Of
// the level figures, the first is the level shown and the other two make the bar: 30 of 120 fills
// 0.25. A third figure of zero gives an empty bar instead of a division by zero.
void HomeUI::SetLevelBar() {
    const GameStates* states = Existing<GameStates>();
    ConfigManager* config = Existing<ConfigManager>();
    if (!states) return;
    const LevelInfo level = config ? Experience::GetLevelInfo(states->playerStat, config->UserLevelConfigAsset)
                                   : Experience::GetLevelInfo(states->playerStat, ConfigManager::BuiltInLevelConfig());
    if (eng::Image* fill = levelSliderView.Get())
        fill->SetFillAmount(level[2] > 0 ? std::clamp(float(level[1]) / float(level[2]), 0.0f, 1.0f) : 0.0f);
    auto* texts = LocalizationManager::Instance();
    if (eng::Text* text = levelText.Get())
        text->SetText(fmt::format("{} {}", texts->GetLocalizedValue("Home_Level"), level[0]));
    if (eng::Text* title = titleText.Get()) {
        const UserTitlesConfig& titles = config ? config->TitlesConfig : ConfigManager::BuiltInTitlesConfig();
        const auto pick = static_cast<std::size_t>(states->playerStat.setting.TitlePick);
        // A pick outside the list, or a title without a text in the current language, leaves the
        // title empty instead of showing a raw key.
        const bool known = pick < titles.data.size() && texts->ContainsKeyLocalized(titles.data[pick].Title);
        title->SetText(known ? texts->GetLocalizedValue(titles.data[pick].Title) : "");
    }
}

void HomeUI::StatisticsClick() { Show(GameScreen::Statistic); }

void HomeUI::LeaderboardClick() { Show(GameScreen::Leaderboard); }

void HomeUI::ThemeClick() {}

void HomeUI::AvatarClick() {}

void HomeUI::LanguagesClick() { Show(GameScreen::Languages); }

void HomeUI::DailyChallengesClick() { Show(GameScreen::DailyChallenge); }

// In daily mode the cards are put away before the chooser opens. The chooser is then told so
// through isCardsHidden, which makes it bring them back if the player closes it without dealing.
void HomeUI::QuickPlayClick() {
    UIManager* ui = Existing<UIManager>();
    GameStates* states = Existing<GameStates>();
    if (!ui || !states) return;
    // Home makes way for the table (or for the chooser in front of it).
    ui->HideDialog(GameScreen::Home);
    if (states->currentGameState.ModeStates == gamesModeState::Daily) {
        if (GameManager* table = Existing<GameManager>()) table->HideAllCard();
        ui->ShowDialog(GameScreen::GameMode);
        // The handler is looked up after ShowDialog, and the cast guards against a dialog with
        // another kind of handler.
        if (GUIDialogBase* dialog = ui->GetDialog(GameScreen::GameMode))
            if (auto* chooser = dynamic_cast<GameModeUI*>(dialog->GetDialogHandler())) chooser->isCardsHidden = true;
        return;
    }
    RecordCurrentScreen(GameScreen::GamePlay);
    states->HomeQuickPlayClick();
}

void HomeUI::LoginClick() {
    ScreenActions::SendButton(gameScreen, "_login_click");
    ScreenActions::PlaySound("Button");
    SettingUI::SignIn();
}
