#pragma once
// The dialog framework's owner: every dialog by screen id, the stack of open dialogs, the back key,
// the pause rule, message boxes, the screen-size watch, and the input blocker DisableInput.
#include "ui/GameScreen.h"
#include "util/MonoSingleton.h"

#include <any>
#include <functional>
#include <string>

namespace eng {
class GameObject;
}

class UIManager : public MonoSingleton<UIManager> {
public:
    // Full-screen, invisible, in front of everything: swallows every touch while active. Callers
    // switch it with SetActive(true/false) around long animations.
    eng::GameObject* DisableInput = nullptr;

    void ShowDialog(GameScreen name, std::any parameter = {});
    void HideDialog(GameScreen name, std::any parameter = {});
    bool IsActiveDialog(GameScreen name) const;
    bool IsAnyDialogShowed() const;
    void HideAllDialog();
    void ShowPopUp(const std::string& text, const std::string& title, std::function<void()> actionYes,
                   std::function<void()> actionNo, const std::string& yesText, const std::string& noText,
                   bool isLockBackKey);
    void ShowPopUp(const std::string& text, const std::string& title, std::function<void()> actionYes,
                   const std::string& yesText, bool isLockBackKey);
    void QuitGame();

    // True while the input blocker is active (for the repeated undo and for tests).
    bool IsInputBlocked() const;
    void SetInputBlocked(bool blocked);
};
