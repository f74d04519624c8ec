/*
 * Compares two counts that the separate bounds in Fields cannot relate.
 */
#include "rules/VegasStat.h"

void VegasStat::Check(VegasStat& self, RecordJson::JsonReadLog* log) {
    if (self.GamesWon > self.GamesPlayed)
        RecordJson::Reset(log, "GamesWon", self.GamesWon, self.GamesPlayed, "more than games played, cut");
}
