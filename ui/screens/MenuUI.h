#pragma once
// The menu (screen Menu), opened by the HUD's menu button: the way to home, settings, the profile,
// the leaderboard, the languages and how to play.
#include "ui/GUIBaseDialogHandler.h"

#include "engine/scene/Ref.h"

namespace eng {
class RectTransform;
}

class MenuUI : public GUIBaseDialogHandler {
public:
    // The menu's background panel (everything of the menu lies on it); larger in landscape.
    eng::Ref<eng::RectTransform> BG;

    void OnInit() override;

    void OnHomeClick();
    void OnSettingClick();
    void OnProfileClick();
    void OnLeaderboardClick();
    void OnLanguagesClick();
    void OnGuideClick();
    void OnCloseClick();
    void OnOrientationHaveChanged();

protected:
    void OnDestroy() override;
};
