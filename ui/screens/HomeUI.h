#pragma once
// The home screen (screen Home, opened from the menu; it lies under every other dialog): the
// player's name, avatar and level, today's date, quick play back to the table, and the ways to the
// daily challenges, statistics, leaderboard, themes, languages and signing in.
#include "ui/GUIBaseDialogHandler.h"

#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace eng {
class Image;
class Sprite;
class Text;
} // namespace eng
class Xlabel;

class HomeUI : public GUIBaseDialogHandler {
public:
    eng::Ref<eng::Text> nameText;
    eng::Ref<eng::Text> titleText;
    eng::Ref<eng::Image> userAvatar;
    eng::Ref<eng::Text> user_Noti_Text; // its parent is the notice badge
    eng::Ref<Xlabel> monthText;
    eng::Ref<eng::Text> dayText;
    eng::Ref<eng::Text> themes_Noti_Text; // its parent is the new-themes badge
    eng::Ref<eng::Image> languagesIcon;
    std::vector<std::shared_ptr<eng::Sprite>> languagesSprite; // one per language
    // The level bar: its fill and its caption "Lv n".
    eng::Ref<eng::Image> levelSliderView;
    eng::Ref<eng::Text> levelText;
    std::shared_ptr<eng::Sprite> AndroidLoginSprite;
    std::shared_ptr<eng::Sprite> iOSLoginSprite;
    eng::Ref<eng::Image> LoginBntImage;

    void OnInit() override;
    void OnBeginShow(const std::any& parameter) override;

    void StatisticsClick();
    void LeaderboardClick();
    void ThemeClick();
    void LanguagesClick();
    void QuickPlayClick();
    void DailyChallengesClick();
    void LoginClick();
    void AvatarClick();

    void RefreshLanguageIcon();
    void RefreshThemesBadge();
    void ShowUserName();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void RefreshLevelBar();
    void SetLevelBar();
    bool m_levelBarPending = false;
};
