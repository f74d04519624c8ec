/*
 * Compares two fields, so both must be read first; 12 won of 10 played becomes 10.
 */
#include "rules/DrawStat.h"

void DrawStat::Check(DrawStat& self, RecordJson::JsonReadLog* log) {
    if (self.GamesWon > self.GamesPlayed)
        RecordJson::Reset(log, "GamesWon", self.GamesWon, self.GamesPlayed, "more than games played, cut");
}
