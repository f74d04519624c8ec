/*
 * Keeps a page's game list and win streaks in step.
 */
#include "rules/GameHistoryPage.h"

#include <algorithm>
#include <limits>

void GameHistoryPage::Add(const RecentGame& game) {
    Games.push_back(game);
    // Erases from the front whatever exceeds Kept: with 31 games, one goes.
    if (Games.size() > Kept) Games.erase(Games.begin(), Games.end() - static_cast<std::ptrdiff_t>(Kept));
    if (game.won) {
        // Stops at the largest value instead of overflowing.
        if (Streak < std::numeric_limits<std::int32_t>::max()) ++Streak;
        BestStreak = std::max(BestStreak, Streak);
    } else {
        // BestStreak stays, as it records the longest run.
        Streak = 0;
    }
}

void GameHistoryPage::Check(GameHistoryPage& self, RecordJson::JsonReadLog* log) {
    if (self.BestStreak < self.Streak)
        RecordJson::Reset(log, "BestStreak", self.BestStreak, self.Streak, "shorter than the current streak, raised");
}
