#include "table/GameManager.h"

#include "engine/core/Log.h"
#include "util/GameSession.h"

// The session closes the game in progress and chooses the deal; the table lays it out.

void GameManager::RandomDeal(gamesModeState newmode, bool isDraw1, bool isFromWinningPopup) {
    LoadNewLV(GameSession::Current()->RandomDealPath(newmode, isDraw1, isFromWinningPopup));
}

void GameManager::DailyDeal(std::chrono::year_month_day day, bool isDraw1) {
    LoadNewLV(GameSession::Current()->DailyDealPath(day, isDraw1));
}

void GameManager::ReplayDeal() {
    GameSession* states = GameSession::Current();
    if (states->Game().currentDeskPath.empty()) {
        // Nothing was dealt from the library yet (or the deck was shuffled): a new deal instead.
        eng::Log::Warning("Replay asked for without a recorded deal; dealing a new one");
        RandomDeal(states->Game().ModeStates == gamesModeState::Daily ? gamesModeState::Random
                                                                                : states->Game().ModeStates,
                   states->Profile().setting.Draw1, false);
        return;
    }
    LoadNewLV(states->ReplayDealPath());
}
