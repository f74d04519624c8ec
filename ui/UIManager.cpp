#include "ui/UIManager.h"

#include "engine/scene/GameObject.h"

// Placeholder bodies; the dialog framework replaces them.
std::string GameScreenName(GameScreen screen) { return std::to_string(static_cast<int>(screen)); }
void UIManager::ShowDialog(GameScreen, std::any) {}
void UIManager::HideDialog(GameScreen, std::any) {}
bool UIManager::IsActiveDialog(GameScreen) const { return false; }
bool UIManager::IsAnyDialogShowed() const { return false; }
void UIManager::HideAllDialog() {}
void UIManager::ShowPopUp(const std::string&, const std::string&, std::function<void()>, std::function<void()>,
                          const std::string&, const std::string&, bool) {}
void UIManager::ShowPopUp(const std::string&, const std::string&, std::function<void()>, const std::string&, bool) {}
void UIManager::QuitGame() {}
bool UIManager::IsInputBlocked() const { return DisableInput && DisableInput->ActiveSelf(); }
void UIManager::SetInputBlocked(bool blocked) {
    if (DisableInput) DisableInput->SetActive(blocked);
}
