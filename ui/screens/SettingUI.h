#pragma once
// The settings (screen Settings), opened from the menu: sound, notifications, left hand, asking
// before a new deal, the screen orientation, and the rate-us, more-games and sign-in buttons.
// Every change goes into the profile at once and is saved at the end of the frame.
#include "ui/GUIBaseDialogHandler.h"

#include "engine/scene/Ref.h"
#include "rules/Setting.h"

#include <functional>

class HToggle;
class HToggleGroup;

class SettingUI : public GUIBaseDialogHandler {
public:
    eng::Ref<HToggle> soundHtoggle;
    eng::Ref<HToggle> notiHtoggle;
    eng::Ref<HToggle> layoutHtoggle;
    eng::Ref<HToggle> askNewDealHtoggle;
    eng::Ref<HToggle> exactHintHtoggle;
    eng::Ref<HToggle> winnableHtoggle;
    eng::Ref<HToggleGroup> orientationHtoggleGroup; // 0 portrait, 1 landscape, 2 automatic

    // The toggle of an orientation code (1, 3, 5), or -1 for a code the game does not know.
    static int OrientationToggleOf(int orientationPick);

    void OnInit() override;
    void OnBeginShow(const std::any& parameter) override;

    void soundHtoggleClickAction();
    void notiHToggleClickAction();
    void layoutHToggleClickAction();
    void askNewDealHToggleClickAction();
    void exactHintHToggleClickAction();
    void winnableHToggleClickAction();
    void orientationHToggleClickAction(int index, bool isActionClick);
    void OnBntMoreGameClick();
    void OnBntRateUSClick();
    void OnBntLoginClick();
    void BntClose();

    // The sign-in with the failure box "Popup_Login_fail_*"; the home screen's login shares it.
    static void SignIn();

protected:
    void OnDestroy() override;

private:
    // Turns a switch of the profile's settings over, shows, saves and reports it ("_sound" gives
    // "_sound_on" / "_sound_off"), after applying `effect` to the new value.
    void FlipSetting(bool Setting::*field, const eng::Ref<HToggle>& toggle, const char* suffix,
                     const std::function<void(bool)>& effect = {});
};
