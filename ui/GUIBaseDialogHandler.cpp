/*
 * Reports a dialog's shows and hides to the event hub, the pause check and the screen-flow hooks,
 * and keeps the last recorded screen in one variable shared by all handlers. A show records the
 * dialog's own screen; a hide records ParentScreen. A screen of none skips its report.
 */
#include "ui/GUIBaseDialogHandler.h"

#include "ui/HEventSystem.h"
#include "ui/UIManager.h"
#include "util/Existing.h"

#include "engine/core/Log.h"

#include <cctype>

namespace {
GameScreen g_currentScreen = GameScreen::none;

void RecordScreen(GameScreen screen) {
    g_currentScreen = screen;
    if (auto& hook = GUIBaseDialogHandler::Analytics().onChangeGameScreen) hook(screen);
}

void SendScreenFlow(GameScreen screen, const char* suffix) {
    const std::string value = GUIBaseDialogHandler::ScreenAction(screen, suffix);
    // The hook is looked up on each call, so a replacement takes effect at once.
    auto& send = GUIBaseDialogHandler::Analytics().send;
    if (send)
        send("ux_screenflow", "screen_action", value);
    else
        eng::Log::Info("ux_screenflow screen_action={}", value);
}
} // namespace

GUIBaseDialogHandler::ScreenFlow& GUIBaseDialogHandler::Analytics() {
    // Built on first use, so it is ready even for calls made during static start-up.
    static ScreenFlow flow;
    return flow;
}

GameScreen GUIBaseDialogHandler::CurrentScreen() { return g_currentScreen; }

void GUIBaseDialogHandler::RecordCurrentScreen(GameScreen screen) { RecordScreen(screen); }

std::string GUIBaseDialogHandler::ScreenAction(GameScreen screen, const std::string& suffix) {
    std::string name = GameScreenName(screen);
    // tolower is undefined for negative values, hence the unsigned char step.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "scr_" + name + "_" + suffix;
}

void GUIBaseDialogHandler::OnBeginShow(const std::any&) {
    if (auto* hub = HEventSystem::Instance()) hub->DialogShown.Raise(true);
    if (auto* ui = Existing<UIManager>()) ui->CheckPauseGame();
    if (gameScreen != GameScreen::none) {
        SendScreenFlow(gameScreen, "show");
        RecordScreen(gameScreen);
    }
}

void GUIBaseDialogHandler::OnBeginHide(const std::any&) {
    if (auto* hub = HEventSystem::Instance()) hub->DialogShown.Raise(false);
    // With no parent set, the closed screen stays recorded as current.
    if (ParentScreen != GameScreen::none) RecordScreen(ParentScreen);
    if (gameScreen != GameScreen::none) SendScreenFlow(gameScreen, "close");
}

void GUIBaseDialogHandler::OnEndHide(bool) {
    if (auto* ui = Existing<UIManager>()) ui->CheckPauseGame();
}
