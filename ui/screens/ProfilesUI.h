#pragma once
// The profile dialog (screen Profiles): the level bar, and two tabs, titles and avatars. Titles
// unlocked by the player's level can be picked (locked ones show their locked text and the level
// that opens them); every avatar can be picked. A pick shows at once under the name everywhere.
#include "ui/GUIBaseDialogHandler.h"

#include "engine/core/Color.h"

#include <functional>
#include <vector>

namespace eng {
class GameObject;
class Image;
class PagedScrollView;
class RectTransform;
class Text;
} // namespace eng
class HToggle;
class HToggleGroup;
class LevelSliderView;
class Xlabel;

struct UserTitlePrefab {
    Xlabel* TitleText = nullptr;
    eng::Text* ConditionText = nullptr;
    eng::Image* BgImage = nullptr;
    HToggle* hToggle = nullptr;
    void Init(eng::Color colour);
};

struct UserAvatarPrefab {
    HToggle* hToggle = nullptr;
    eng::Image* AvatarIcon = nullptr;
};

class ProfilesUI : public GUIBaseDialogHandler {
public:
    LevelSliderView* levelSliderView = nullptr;
    HToggleGroup* tabHtoggleGroup = nullptr;
    eng::PagedScrollView* horizontalScrollSnap = nullptr;
    std::function<UserTitlePrefab(eng::GameObject* content, int index)> userTitlePrefab;
    eng::GameObject* userTitleContent = nullptr;
    eng::Color userTitleColor0{0.16f, 0.17f, 0.2f, 0.05f};
    eng::Color userTitleColor1{0.16f, 0.17f, 0.2f, 0.0f};
    HToggleGroup* userTitleHToggleGroup = nullptr;
    std::function<UserAvatarPrefab(eng::GameObject* content, int index)> userAvatarPrefab;
    eng::GameObject* userAvatarContent = nullptr;
    HToggleGroup* userAvatarHToggleGroup = nullptr;
    std::vector<UserTitlePrefab> titleList;
    std::vector<UserAvatarPrefab> AvatarList;
    eng::RectTransform* BG = nullptr;
    eng::RectTransform* ButtonAvatar = nullptr;
    eng::RectTransform* TabsRect = nullptr;
    eng::RectTransform* TitleRect = nullptr;

    void OnInit() override;
    void OnStart() override;
    void OnBeginShow(const std::any& parameter) override;

    void OnTabClick(int index, bool isActionClick);
    void OnTitlePicked(int index, bool isActionClick);
    void OnAvatarPicked(int index, bool isActionClick);
    void BackClick();
    void OnOrientationHaveChanged();
    // The rows shown: up to five past the last title the player has unlocked.
    int ShownTitleRows() const { return static_cast<int>(m_shownRows); }

protected:
    void OnDestroy() override;

private:
    void BuildTitles();
    std::size_t m_shownRows = 0;
};
