/*
 * Handles the menu's taps, mostly by asking UIManager to open another dialog, and fits the panel
 * to the screen's orientation. The orientation handler is subscribed in OnInit and dropped in
 * OnDestroy. The managers are looked up at each use, and a missing one makes that step do nothing.
 */
#include "ui/screens/MenuUI.h"

#include "presentation/OrientationManager.h"
#include "services/PlatformServices.h"
#include "session/GameStates.h"
#include "ui/HEventSystem.h"
#include "ui/UIManager.h"
#include "ui/screens/ScreenActions.h"
#include "util/Existing.h"

#include "engine/core/Application.h"
#include "engine/scene/RectTransform.h"

namespace {
void Show(GameScreen screen, std::any parameter = {}) {
    if (UIManager* ui = Existing<UIManager>()) ui->ShowDialog(screen, std::move(parameter));
}
} // namespace

void MenuUI::OnInit() {
    GUIBaseDialogHandler::OnInit();
    HEventSystem::Instance()->OnOrientationHaveChanged.Subscribe([this] { OnOrientationHaveChanged(); }, this);
    // The event reports only later changes, so the present orientation is applied here by hand.
    OnOrientationHaveChanged();
}

void MenuUI::OnDestroy() {
    // The event hub is touched only while an application exists, as this may run during shutdown.
    if (eng::Application::Current()) HEventSystem::Instance()->UnsubscribeAll(this);
}

void MenuUI::OnOrientationHaveChanged() {
    eng::RectTransform* bg = BG.Get();
    if (!bg) return;
    const OrientationManager* orientation = Existing<OrientationManager>();
    // Without an orientation manager the menu takes its portrait size; landscape makes the 940 by
    // 740 panel 1222 by 962.
    const bool portrait = orientation ? orientation->IsPortrait : true;
    bg->SetLocalScale(portrait ? eng::Vector3{1.0f, 1.0f, 0.0f} : eng::Vector3{1.3f, 1.3f, 0.0f});
}

void MenuUI::OnHomeClick() {
    ScreenActions::SendButton(gameScreen, "_home");
    // Home lies under every dialog: the menu makes way for it.
    if (UIManager* ui = Existing<UIManager>()) {
        ui->HideDialog(GameScreen::Menu);
        ui->ShowDialog(GameScreen::Home);
    }
}

void MenuUI::OnSettingClick() { Show(GameScreen::Settings); }

void MenuUI::OnProfileClick() {
    // The parameter tells the profile dialog which screen opened it; ProfilesUI::OnBeginShow
    // stores it as ParentScreen.
    Show(GameScreen::Profiles, GameScreen::Menu);
    if (GameStates* states = Existing<GameStates>()) {
        states->playerStat.isNotiProfile = false;
        ScreenActions::SaveProfile();
    }
}

void MenuUI::OnLeaderboardClick() { PlatformServices::Get().ShowLeaderboard(); }

void MenuUI::OnLanguagesClick() { Show(GameScreen::Languages); }

void MenuUI::OnGuideClick() { Show(GameScreen::Tutorial); }

void MenuUI::OnCloseClick() {
    if (UIManager* ui = Existing<UIManager>()) ui->HideDialog(GameScreen::Menu);
}
