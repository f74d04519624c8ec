#include "session/GameStates.h"

// Placeholder bodies; the game session replaces them.
bool GameStates::isHaveDesk() const { return false; }
void GameStates::NewGame() {}
void GameStates::StartPlay() {}
void GameStates::Move() {}
void GameStates::ChangeScore(int) {}
void GameStates::EndPlay() {}
void GameStates::OnQuitGame() {}
void GameStates::SaveSoon() {}
