#pragma once
// The dialog framework's owner: every dialog by screen id, the stack of open dialogs, the back key,
// the pause rule, message boxes, the screen-size watch, and the input blocker DisableInput.
#include "ui/GameScreen.h"
#include "util/MonoSingleton.h"

#include "engine/core/Vector2.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

#include <any>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {
class Canvas;
class GameObject;
} // namespace eng

class GUIBaseDialogHandler;
class GUIDialogBase;
class UIMessageBox;

class UIManager : public MonoSingleton<UIManager> {
public:
    // Every dialog, sorted by layer (ascending), and the open ones, oldest first (the last is on top).
    std::vector<eng::Ref<GUIDialogBase>> listDialogs;
    std::vector<eng::Ref<GUIDialogBase>> activeDialog;
    // Screen width and height seen last.
    eng::Vector2 resolution{};
    eng::Ref<eng::Canvas> UICanvasScaler;
    // Full-screen, invisible, in front of everything: swallows every touch while any input hold is
    // taken (see HoldInput).
    eng::GameObject* DisableInput = nullptr;
    eng::Ref<eng::GameObject> loading;
    // Screen classes looked up once by PreLoad, for other parts to reach.
    eng::Ref<GUIBaseDialogHandler> dailyUIScript;
    eng::Ref<GUIBaseDialogHandler> themesUIScript;
    eng::Ref<GUIBaseDialogHandler> leaderBoardUIScript;
    eng::Ref<UIMessageBox> uiMessageBoxScript;
    eng::Ref<GUIBaseDialogHandler> winUIScript;
    // Set when PreLoad has finished (the boot waits for it).
    bool isPreLoadDone = false;
    // Whether the layout wants the banner advert (portrait) or not (landscape); the ads layer reads it.
    bool isBannerWanted = true;

    void ShowDialog(GameScreen name, std::any parameter = {});
    void HideDialog(GameScreen name, std::any parameter = {});
    GUIDialogBase* GetDialog(GameScreen name) const;
    bool IsActiveDialog(GameScreen name) const;
    bool IsAnyDialogShowed() const;
    void HideDialogAfterTime(GameScreen name, float delayTime);
    void HideAllDialog();
    // Two buttons: OK (yesText, actionYes) and close (noText, actionNo; the box closes after it).
    void ShowPopUp(const std::string& text, const std::string& title, std::function<void()> actionYes,
                   std::function<void()> actionNo, const std::string& yesText, const std::string& noText,
                   bool isLockBackKey);
    // One button: OK (yesText, actionYes).
    void ShowPopUp(const std::string& text, const std::string& title, std::function<void()> actionYes,
                   const std::string& yesText, bool isLockBackKey);
    // Hides the message box: the usual action of a dismiss button.
    void DoNoThing();
    // Saves both files and asks the application to end.
    void QuitGame();
    // Loads every dialog's template, then waits a frame: co_await it from a routine, or start it
    // and wait for isPreLoadDone.
    eng::Routine PreLoad();
    void ShowLoading();
    void HideLoading();
    // Sets the game's pause flag from the open stack once the current operation has finished
    // (at the end of this frame's updates).
    void CheckPauseGame();
    void SortDialog();
    void OnOrientationHaveChanged();
    void OnResolutionChange();

    // Input holds. Each owner ("deal", "undo", "hint", "win", ...) takes and releases its own hold
    // around what must not be touched; the blocker stays up while any hold remains, so one owner's
    // end never frees the table under another's animation. Taking a hold twice is one hold.
    void HoldInput(std::string_view owner);
    void ReleaseInput(std::string_view owner);
    bool HoldsInput(std::string_view owner) const;
    // The owners holding input now, in name order (for log lines and tests).
    std::vector<std::string> InputHolders() const;
    // True while the input blocker is active (for the repeated undo and for tests).
    bool IsInputBlocked() const;

    // The theme whose interface art the dialogs use.
    static int CurrentTheme();
    // The back key's action (public for the host script and tests).
    void OnBackKey();

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void CollectDialogs();
    void TakeOverFromStrays();
    void LoadEveryDialog();
    void RemoveFromStack(const GUIDialogBase* dialog);
    void ReportOnce(GameScreen name, int kind, const std::string& message);
    static eng::Routine PreLoadRoutine(eng::Ref<UIManager> self);
    static eng::Routine HideAfter(eng::Ref<UIManager> self, GameScreen name, float delayTime);

    void ApplyInputHolds();

    eng::Ref<eng::GameObject> m_blocker;
    std::set<std::string, std::less<>> m_inputHolds;
    bool m_pauseCheckPending = false;
    std::set<std::pair<int, int>> m_reported;
};
