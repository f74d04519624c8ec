#include "ui/GameplayUI.h"

// Placeholder bodies; the HUD replaces them.
void GameplayUI::UpdateStep() {}
void GameplayUI::UpdateScore(const std::string&) {}
void GameplayUI::CaculateTime(int) {}
void GameplayUI::SetGamemodeText() {}
void GameplayUI::SetActiveAutoCompleteBt(bool) {}
void GameplayUI::ShowAnnouncement(const std::string&) {}
void GameplayUI::HideAnnouncement(bool) {}
void GameplayUI::NewGameClick() {}
void GameplayUI::DailyPlayClick(bool) {}
