#pragma once
// The result dialog (screen Result), shown after a win with its WinUiData: time, moves and score
// count up, the level bar fills with the win's experience, and the buttons continue with the next
// deal of the mode (or the next daily day), replay the deal (not in Vegas), or open the profile.
//
// The win show (CinematicTool) sits before it: it opens the dialog with ShowDialog(Result, data)
// when it ends, and hears NotifyEndCinematic when the player begins to leave the dialog.
#include "progression/WinUiData.h"
#include "ui/GUIBaseDialogHandler.h"

#include "engine/scene/Ref.h"

#include <array>
#include <memory>
#include <vector>

namespace eng {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sequence;
class Sprite;
class Text;
} // namespace eng
class LevelSliderView;
class Xlabel;

class WinUI : public GUIBaseDialogHandler {
public:
    eng::Text* WinTime = nullptr;
    eng::Text* WinStep = nullptr;
    eng::Text* WinScore = nullptr;
    eng::Text* BestWinTime = nullptr;
    eng::Text* BestWinStep = nullptr;
    eng::Text* BestWinScore = nullptr;
    eng::GameObject* nextgameBtGo = nullptr;
    eng::GameObject* bestScoreGo = nullptr;
    std::vector<eng::GameObject*> WinFxs;
    LevelSliderView* levelSliderView = nullptr;
    std::shared_ptr<eng::Sequence> sequenceResult;
    WinUiData data;
    eng::Button* ReplayBnt = nullptr;
    eng::Image* ReplayBntImage = nullptr;
    std::array<std::shared_ptr<eng::Sprite>, 2> ButtonSprites{};  // 0 replay enabled, 1 disabled
    eng::RectTransform* BG = nullptr;
    eng::RectTransform* AvatarButtonRect = nullptr;
    eng::RectTransform* ScoreRect = nullptr;
    eng::RectTransform* PlayButtonRect = nullptr;
    Xlabel* ScoreLabel = nullptr;  // "Score", or "Bank" in Vegas
    eng::RectTransform* TitleRect = nullptr;

    // The time text: "hh:mm:ss" from an hour on, else "mm:ss" (each part at least two digits).
    static std::string calculateTime(int seconds);

    void OnInit() override;
    void OnBeginShow(const std::any& parameter) override;
    void OnEndShow() override;
    void OnBeginHide(const std::any& parameter) override;
    void OnEndHide(bool isDestroy) override;

    void ContinueClick();
    void ReplayClick();
    void ProfileClick();
    void OnCheatExp();
    void OnOrientationHaveChanged();

protected:
    void OnDestroy() override;

private:
    void SetStockInteractable(bool interactable);
    bool m_isVegas = false;
};
