#pragma once
// Statistics of one draw mode (draw-one or draw-three) in the player's profile.
// How the figures are updated at the end of a game belongs to the end-of-game code.
#include "rules/RecordJson.h"

#include <cstdint>

class DrawStat {
public:
    std::int32_t GamesPlayed = 0;
    std::int32_t GamesWon = 0;
    std::int32_t HighScore = 0;
    std::int32_t FewestMove = 0;
    std::int32_t FastestWin = 0;  // whole seconds
    std::int32_t TotalTime = 0;   // whole seconds

    DrawStat() = default;
    DrawStat(std::int32_t gamesPlayed, std::int32_t gamesWon, std::int32_t highScore, std::int32_t fewestMove,
             std::int32_t fastestWin, std::int32_t totalTime)
        : GamesPlayed(gamesPlayed), GamesWon(gamesWon), HighScore(highScore), FewestMove(fewestMove),
          FastestWin(fastestWin), TotalTime(totalTime) {}
    DrawStat(const DrawStat&) = default;
    DrawStat& operator=(const DrawStat&) = default;

    bool operator==(const DrawStat&) const = default;
};

RecordJson::Json ToJson(const DrawStat& stat);
void FromJson(const RecordJson::Json& j, DrawStat& stat, RecordJson::JsonReadLog* log = nullptr);
