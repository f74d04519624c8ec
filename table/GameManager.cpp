#include "table/GameManager.h"

// Placeholder bodies; the table controller replaces them.
void GameManager::generateCardInstance() {}
void GameManager::LoadNewLV(const std::string&) {}
void GameManager::LoadLvFormDeskData(const DeskData&, bool, bool) {}
void GameManager::MoveCard(const CardData&, const CardData&) {}
eng::Routine GameManager::MoveCardNoAnimation(MoveData, float, bool) { co_return; }
void GameManager::MoveDeskData(const CardData&, const CardData&) {}
void GameManager::StockButtonClick() {}
void GameManager::UpdateStockImage() {}
void GameManager::SetStockImage(int) {}
void GameManager::WinCheck(int, int) {}
void GameManager::Score(int, int, bool, int) {}
void GameManager::StoreDeskHistory(int, int, int, eng::Vector3) {}
std::vector<MoveData> GameManager::GetHint() const { return {}; }
Card* GameManager::SpawnCard(Card*, bool, bool, eng::GameObject*, eng::Vector3, cardStatus) { return nullptr; }
void GameManager::DeSpawnCard(eng::GameObject*) {}
void GameManager::HideAllCard() {}
void GameManager::GetWastePos() {}
void GameManager::UpdateCardLayout(bool) {}
void GameManager::ChangeHandMode(bool) {}
