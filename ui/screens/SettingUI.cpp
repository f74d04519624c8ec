/*
 * Keeps the settings dialog and the stored profile settings in step. Showing the dialog copies the
 * stored values to the toggles; a switch click goes the other way through FlipSetting, which
 * changes the value, applies it, updates the toggle, saves and reports. Orientation arrives
 * through the toggle group's event, subscribed in OnInit and dropped in OnDestroy. The toggle and
 * group references have to be filled before these steps, as empty ones are skipped.
 */
#include "ui/screens/SettingUI.h"

#include "presentation/AudioManager.h"
#include "services/PlatformServices.h"
#include "session/GameStates.h"
#include "table/GameManager.h"
#include "ui/HEventSystem.h"
#include "ui/HToggle.h"
#include "ui/HToggleGroup.h"
#include "ui/UIManager.h"
#include "ui/screens/ScreenActions.h"
#include "util/Existing.h"

#include "engine/core/Application.h"

namespace {
// The pointer leads into GameStates, so it is fetched for each use and not kept. It is null while
// no GameStates exists.
Setting* Settings() {
    GameStates* states = Existing<GameStates>();
    return states ? &states->playerStat.setting : nullptr;
}

void Status(const eng::Ref<HToggle>& toggle, bool on) {
    if (HToggle* t = toggle.Get()) t->ChangeStatus(on);
}

// Indexed by the toggle's place in the group: portrait, landscape, auto. The template's toggles
// and the analytics suffixes follow the same order.
constexpr std::int32_t kOrientationCodes[3] = {Setting::OrientationPortrait, Setting::OrientationLandscape,
                                                Setting::OrientationAuto};
} // namespace

int SettingUI::OrientationToggleOf(int orientationPick) {
    for (int i = 0; i < 3; ++i)
        if (kOrientationCodes[i] == orientationPick) return i;
    return -1;
}

void SettingUI::OnInit() {
    GUIBaseDialogHandler::OnInit();
    if (HToggleGroup* group = orientationHtoggleGroup.Get())
        group->ToggleClickAction.Subscribe([this](int index, bool isActionClick) {
            orientationHToggleClickAction(index, isActionClick);
        }, this);
}

// The subscribed callback captures `this`, so it must be removed before the dialog goes. The group
// may already be gone, hence the check.
void SettingUI::OnDestroy() {
    if (HToggleGroup* group = orientationHtoggleGroup.Get()) group->ToggleClickAction.UnsubscribeOwner(this);
}

void SettingUI::OnBeginShow(const std::any& parameter) {
    GUIBaseDialogHandler::OnBeginShow(parameter);
    const Setting* setting = Settings();
    // Without stored settings the toggles keep the look they had.
    if (!setting) return;
    Status(soundHtoggle, setting->Sound);
    Status(notiHtoggle, setting->Noticification);
    Status(layoutHtoggle, setting->LeftHand);
    Status(askNewDealHtoggle, setting->AskNewDeal);
    Status(exactHintHtoggle, setting->ExactHint);
    Status(winnableHtoggle, setting->WinnableIndicator);
    HToggleGroup* group = orientationHtoggleGroup.Get();
    if (!group) return;
    const int index = OrientationToggleOf(setting->OrientationPick);
    if (index >= 0) {
        group->ToggleClick(index, false, true);
    } else {
        // A code the game does not know selects nothing.
        for (HToggle* toggle : group->hToggles)
            if (toggle) toggle->ChangeStatus(false);
        // Forgets the earlier choice too, so the group does not go on holding a toggle that is now
        // shown as off.
        group->lastHToggle = nullptr;
    }
}

// The stored value decides the new state, not the toggle's look, so the two cannot drift apart. If
// Sound is true, a click stores false, calls the effect with false, shows the toggle off and
// reports "_sound_off". Without stored settings nothing happens, not even the click sound or the
// report.
void SettingUI::FlipSetting(bool Setting::*field, const eng::Ref<HToggle>& toggle, const char* suffix,
                            const std::function<void(bool)>& effect) {
    Setting* setting = Settings();
    if (!setting) return;
    const bool on = !(setting->*field);
    setting->*field = on;
    // The effect first: switching the sound off is not heard with a click.
    if (effect) effect(on);
    Status(toggle, on);
    ScreenActions::SaveProfile();
    ScreenActions::PlaySound("Button");
    ScreenActions::SendButton(gameScreen, std::string(suffix) + (on ? "_on" : "_off"));
}

void SettingUI::soundHtoggleClickAction() {
    FlipSetting(&Setting::Sound, soundHtoggle, "_sound", [](bool on) {
        if (auto* audio = Existing<AudioManager>()) audio->SoundEffect(on);
    });
}

void SettingUI::notiHToggleClickAction() { FlipSetting(&Setting::Noticification, notiHtoggle, "_notification"); }

// The table is told at once if there is one; otherwise the choice is just stored and saved.
void SettingUI::layoutHToggleClickAction() {
    FlipSetting(&Setting::LeftHand, layoutHtoggle, "_lefthanded", [](bool on) {
        if (GameManager* table = Existing<GameManager>()) table->ChangeHandMode(on);
    });
}

void SettingUI::askNewDealHToggleClickAction() { FlipSetting(&Setting::AskNewDeal, askNewDealHtoggle, "_asknewdeal"); }

void SettingUI::exactHintHToggleClickAction() { FlipSetting(&Setting::ExactHint, exactHintHtoggle, "_exacthint"); }

void SettingUI::winnableHToggleClickAction() {
    FlipSetting(&Setting::WinnableIndicator, winnableHtoggle, "_winnable");
}

void SettingUI::orientationHToggleClickAction(int index, bool isActionClick) {
    // Only a player's click may save and report; other changes of the group end here. The range
    // check also guards both three-entry arrays.
    if (!isActionClick || index < 0 || index > 2) return;
    Setting* setting = Settings();
    if (!setting) return;
    setting->OrientationPick = kOrientationCodes[index];
    ScreenActions::SaveProfile();
    // Raised after the new pick is stored, so listeners that read the setting see the new value.
    HEventSystem::Instance()->OnOrientationChanges.Raise();
    ScreenActions::PlaySound("Button");
    static const char* const kSuffixes[3] = {"_orientation_portrait", "_orientation_landscape", "_orientation_auto"};
    ScreenActions::SendButton(gameScreen, kSuffixes[index]);
}

void SettingUI::OnBntMoreGameClick() {
    ScreenActions::SendButton(gameScreen, "_moregame");
    PlatformServices::Get().OpenMoreGames();
}

void SettingUI::OnBntRateUSClick() {
    ScreenActions::SendButton(gameScreen, "_rateus");
    PlatformServices::Get().ShowReview();
}

void SettingUI::OnBntLoginClick() {
    ScreenActions::SendButton(gameScreen, "_login");
    SignIn();
}

// The first callback handles failure with a pop-up, the second loads the user's profile on
// success. Neither captures this dialog, so both can run after it has closed.
void SettingUI::SignIn() {
    PlatformServices::Get().SignIn(
        [] {
            if (UIManager* ui = Existing<UIManager>())
                ui->ShowPopUp(
                    "Popup_Login_fail_text", "Popup_Login_fail_title",
                    [] {
                        if (UIManager* manager = Existing<UIManager>()) manager->DoNoThing();
                    },
                    "Popup_Login_fail_yes_text", false);
        },
        [] { PlatformServices::Get().LoadUserProfile(); });
}

void SettingUI::BntClose() {
    if (UIManager* ui = Existing<UIManager>()) ui->HideDialog(GameScreen::Settings);
}
