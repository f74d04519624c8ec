/*
 * Applies a language as soon as its toggle is tapped. OnBeginShow marks the stored language, and a
 * tap then goes through ToggleClickAction, which stores the new choice, saves the profile and
 * loads the texts.
 */
#include "ui/screens/LanguagesUI.h"

#include "session/GameStates.h"
#include "ui/HToggleGroup.h"
#include "ui/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/screens/ScreenActions.h"
#include "util/Existing.h"

#include <fmt/format.h>

void LanguagesUI::OnInit() {
    GUIBaseDialogHandler::OnInit();
    if (HToggleGroup* group = hToggleGroup.Get())
        group->ToggleClickAction.Subscribe([this](int index, bool isActionClick) {
            ToggleClickAction(index, isActionClick);
        }, this);
}

void LanguagesUI::OnDestroy() {
    if (HToggleGroup* group = hToggleGroup.Get()) group->ToggleClickAction.UnsubscribeOwner(this);
}

void LanguagesUI::OnBeginShow(const std::any& parameter) {
    GUIBaseDialogHandler::OnBeginShow(parameter);
    const GameStates* states = Existing<GameStates>();
    // Without game states the first toggle, English, is marked.
    CurrentPick = states ? static_cast<int>(states->playerStat.setting.LanguagePick) : 0;
    if (HToggleGroup* group = hToggleGroup.Get()) group->ToggleClick(CurrentPick, false, false);
}

void LanguagesUI::ToggleClickAction(int index, bool isActionClick) {
    // Goes no further for a change that was not a tap, so marking the stored language from code
    // can't play the sound or save anything.
    if (!isActionClick) return;
    ScreenActions::PlaySound("Button");
    CurrentPick = index;
    GameStates* states = Existing<GameStates>();
    // The sound has already played by now. A tap on the language in use stops here, before
    // tracking, saving and loading.
    if (!states || index == static_cast<int>(states->playerStat.setting.LanguagePick)) return;
    ScreenActions::SendButton(gameScreen, fmt::format("_languages_{}_pick", index));
    // Any index but 1 is stored as English. Going from English to Vietnamese, index 1 differs from
    // 0, so "_languages_1_pick" is sent, the choice is saved and table 1 is loaded.
    states->playerStat.setting.LanguagePick = index == 1 ? Language::Vietnamese : Language::English;
    ScreenActions::SaveProfile();
    LocalizationManager::Instance()->LoadLocalizedText(index);
}

void LanguagesUI::bntOkClick() {
    if (UIManager* ui = Existing<UIManager>()) ui->HideDialog(GameScreen::Languages);
}
