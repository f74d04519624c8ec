#pragma once
// The level bar under the player's name, shared by the result, statistics and profile dialogs:
// the avatar (with the profile dot), the name, the picked title, the level and its bar with the
// experience text. SetSlider shows a level at once; TweenSlider plays a win's way from one level
// to the next (LevelBarPlan). BuildLevelSlider (LevelSliderTemplate) makes the objects.
#include "progression/WinUiData.h"
#include "ui/screens/LevelBarPlan.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace eng {
class GameObject;
class Image;
class RectTransform;
class Sequence;
class Text;
} // namespace eng

class LevelSliderView : public eng::Component {
public:
    eng::Image* fillImage = nullptr;
    eng::Image* AvatarImage = nullptr;
    eng::Text* lvText = nullptr;
    eng::Text* expText = nullptr;
    eng::GameObject* lvUpFx = nullptr;  // may be absent
    eng::Text* userNameText = nullptr;
    eng::Text* TitleText = nullptr;
    eng::GameObject* AvatarNoti = nullptr;
    int currentlv = 1;
    eng::RectTransform* LevelTextRect = nullptr;
    eng::RectTransform* NameTextRect = nullptr;
    eng::RectTransform* TitleTextRect = nullptr;

    void SetSlider(const LevelInfo& level);
    // Plays the way from `last` to `next` (2.75 s); a running one is cut short first.
    void TweenSlider(const LevelInfo& last, const LevelInfo& next, int expPerWin);
    void changeLvTextAnim(int level);
    void ChangeLvText();
    void OnAvatarPick();
    void OnTitlePick();
    void OnOrientationHaveChanged();
    // The name under the avatar: the game services' player, or the localized default.
    void RefreshName();
    bool IsTweening() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void StopTween();
    void Play(const std::vector<LevelBarStep>& track, bool isFill);
    void SetFill(float amount);
    void SetCount(int value, int max);

    std::vector<std::shared_ptr<eng::Sequence>> m_running;
};
