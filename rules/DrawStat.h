#pragma once
// Statistics of one draw mode (draw-one or draw-three) in the player's profile.
// How the figures are updated at the end of a game belongs to the end-of-game code.
#include "rules/RecordFields.h"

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

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        using RecordJson::Count;
        v("GamesPlayed", self.GamesPlayed, Count);
        v("GamesWon", self.GamesWon, Count);
        v("HighScore", self.HighScore, Count);
        v("FewestMove", self.FewestMove, Count);
        v("FastestWin", self.FastestWin, Count);
        v("TotalTime", self.TotalTime, Count);
    }
    // Never more games won than played.
    static void Check(DrawStat& self, RecordJson::JsonReadLog* log);

    bool operator==(const DrawStat&) const = default;
};
