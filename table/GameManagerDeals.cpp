#include "table/GameManager.h"

// Placeholders; the deal requests replace them.
void GameManager::RandomDeal(gamesModeState, bool, bool) {}
void GameManager::DailyDeal(std::chrono::year_month_day, bool) {}
void GameManager::ReplayDeal() {}
