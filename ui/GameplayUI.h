#pragma once
// The heads-up display around the table: clock, moves, score, mode and draw labels, the hint,
// undo, auto-complete, new game, mode, menu and themes buttons, and the announcement banner. It
// holds no game state: GameStates pushes values into it and every button forwards.
//
// Two layouts, each on its own root canvas (PortraitCanvas, LandcapesCanvas); every text and
// button both show is a pair (index 0 portrait, 1 landscape) written together, so turning the
// screen needs no refresh. BuildHud (ui/HudScene.cpp) makes the objects and fills the fields.
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "util/MonoSingleton.h"

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class CanvasGroup;
class GameObject;
class RectMask;
class RectTransform;
class Text;
} // namespace eng

class GameplayUI : public MonoSingleton<GameplayUI> {
public:
    using TextPair = std::array<eng::Text*, 2>;

    std::chrono::year_month_day dayPick{};
    eng::RectTransform* LandScapeTopBar = nullptr;
    eng::RectTransform* LandScapebottom = nullptr;
    TextPair TimeText{};
    TextPair StepText{};
    TextPair ScoreText{};
    TextPair GamemodeText{};
    TextPair DrawmodeText{};
    bool isShowLandScapebottom = true;
    // The small tab at the top edge that brings the slid-away landscape bars back (shown only then).
    eng::GameObject* LandscapeBarsTab = nullptr;
    eng::GameObject* StockButton = nullptr; // the table's stock button, found at Start
    std::array<eng::GameObject*, 2> AutoCompleteBt{};
    std::array<eng::CanvasGroup*, 2> AnnouncementTextCanvas{};
    std::array<eng::Text*, 2> AnnouncementText{};
    eng::RectTransform* footerButton = nullptr;
    eng::RectTransform* GamePlayButton = nullptr;
    eng::RectTransform* GamePlayMask = nullptr; // the table's clip rect "GamePlayMask", found at Start
    eng::GameObject* PortraitCanvas = nullptr;
    eng::GameObject* LandcapesCanvas = nullptr;
    eng::GameObject* themes_Noti = nullptr;
    eng::GameObject* themes_Noti2 = nullptr;
    bool isHoldUndo = false;

    // Number of themes offered; the themes marker shows while the player has seen fewer.
    int themeCount = 3;
    // Static labels (captions, button names) and their keys, re-texted on every language change.
    std::vector<std::pair<eng::Text*, std::string>> localizedLabels;
    // Starts the automatic finish instead of the table's auto-complete (tests, tools).
    std::function<void()> onAutoComplete;
    // The exact hint (set by the exact solver's owner): true when it answered the press.
    std::function<bool()> exactHint;

    // Display, called by the game state owner and the table.
    void UpdateStep();
    void UpdateScore(const std::string& text);
    void CaculateTime(int totalS);
    void SetGamemodeText();
    void SetActiveAutoCompleteBt(bool isActive);
    void ShowAnnouncement(const std::string& text);
    void HideAnnouncement(bool isDisable);
    void DailyPlayClick(bool isDraw1);
    void NewGameClick();
    // The new-game button and key: NewGameClick, after asking when a game in progress would be lost.
    void NewGameButtonClick();
    // Ctrl+Z undo, H hint, N new game, Space or Enter the stock.
    void DesktopKeys();
    void UpdateThemesNoti();

    // Button handlers.
    void HintsClick();
    // The move finder's hint (every useful move, or the stock, or "no move").
    void MoveFinderHint();
    void UndoDown();
    void UndoUp();
    void UndoClick();
    void AutoComplete();
    void GameModeClick();
    void MenuClick();
    void ThemesClick();
    void DailyClick(); // the daily challenges screen
    void BgClick();

    // Hub handlers.
    void OnOrientationHaveChanged();
    void buttonUp(float adsize);
    void buttonDown();

    // "mm:ss", or "h:mm:ss" from one hour on (each part at least two digits).
    static std::string FormatTime(int totalS);
    // The mode label for a mode, a language and a daily day, from the localized parts.
    static std::string GamemodeLabel(int mode, bool vietnamese, std::chrono::year_month_day day);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::Routine ClockLoop();
    int CurrentLayout() const;
    void RetextLabels();
    void SetMaskBottom(float bottom);
    void ShowBarsTab(bool show);
    void FindTableParts();
    bool m_subscribed = false;
    bool m_backgroundHooked = false;
    eng::Ref<eng::GameObject> m_background;
    eng::Ref<eng::GameObject> m_mask;
    eng::Ref<eng::GameObject> m_stock;
};
