// GameStates' part in the progression: the level triple, experience, and the daily upkeep. The
// arithmetic is progression/Experience and progression/DailyRules; here it meets the profile,
// the leaderboard and the hub.
#include "session/GameStates.h"

#include "engine/core/Log.h"
#include "progression/ConfigManager.h"
#include "progression/DailyRules.h"
#include "progression/Experience.h"
#include "ui/HEventSystem.h"

std::function<void(int level)> GameStates::PostLeaderboard;

namespace {

// Runs on whichever thread adds the experience; with no handler set the level is only logged, not
// kept for a later one.
void Post(int level) {
    if (GameStates::PostLeaderboard) {
        GameStates::PostLeaderboard(level);
        return;
    }
    // Static, so the notice appears once per run and later level changes pass silently.
    static bool told = false;
    if (!told) eng::Log::Info("GameStates: no leaderboard to post levels to yet (level {})", level);
    told = true;
}

} // namespace

LevelInfo GameStates::GetLevelInfo() const {
    return Experience::GetLevelInfo(playerStat, ConfigManager::Instance()->UserLevelConfigAsset);
}

// Works from the given total alone and does not read the profile.
LevelInfo GameStates::CaculateOldLevel(int rawExp) const {
    return ConfigManager::Instance()->UserLevelConfigAsset.CaculateOldLevel(rawExp);
}

// Both arguments are pure outputs, overwritten even when the level stays the same. The save is
// requested either way, because experience within a level also changes the profile.
void GameStates::AddExp(LevelInfo& lastLevel, LevelInfo& nextLevel) {
    ConfigManager* config = ConfigManager::Instance();
    const ExpChange change = Experience::AddExp(playerStat, config->UserLevelConfigAsset, config->TitlesConfig);
    lastLevel = change.lastLevel;
    nextLevel = change.nextLevel;
    if (change.levelChanged) Post(change.nextLevel[0]);
    SaveSoon();
}

// Unlike AddExp, this passes no title table on.
void GameStates::AddExpCheat(int value) {
    const ExpChange change = Experience::AddExpCheat(playerStat, ConfigManager::Instance()->UserLevelConfigAsset, value);
    if (change.levelChanged) Post(change.nextLevel[0]);
    eng::Log::Info("GameStates: {} experience added by hand; level {} ({}/{})", value, change.nextLevel[0],
                   change.nextLevel[1], change.nextLevel[2]);
    // Raised after the profile has changed, so listeners that read the level get the new one.
    HEventSystem::Instance()->OnCheatExp.Raise();
    SaveSoon();
}

// Both checks correct the profile in place and return one note per finding; a profile without
// findings asks for no save.
void GameStates::CheckProgressionFields() {
    ConfigManager* config = ConfigManager::Instance();
    auto notes = Experience::CheckProfile(playerStat, config->UserLevelConfigAsset, config->TitlesConfig,
                                          config->AvatarCount());
    const auto daily = DailyRules::CheckProfile(playerStat.dailyDatas, Today());
    notes.insert(notes.end(), daily.begin(), daily.end());
    for (const auto& note : notes) eng::Log::Warning("Profile: {}", note);
    if (!notes.empty()) SaveSoon();
}

void GameStates::RunDailyUpkeep() {
    // One reading of the clock serves both the record and the roll, so midnight cannot fall
    // between them. Saving is left to the caller.
    m_upkeepDay = Today();
    RollDailyCalendar(playerStat.dailyDatas, m_upkeepDay);
    // The daily screen rebuilds its two pages on this.
    HEventSystem::Instance()->InitDaily.Raise();
}

void GameStates::CheckDailyUpkeep() {
    // After a run on 31 January, calls return here until the local date reads 1 February; that
    // call stores the new day, so the next returns again.
    if (!DoneBooting || Today() == m_upkeepDay) return;
    eng::Log::Info("GameStates: the day has changed; the daily calendar is brought up to date");
    RunDailyUpkeep();
    SaveSoon();
}
