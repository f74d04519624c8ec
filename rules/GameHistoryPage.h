#pragma once
// The recent games of one statistics page (draw-one, draw-three or Vegas): the last Kept games,
// oldest first, the current run of wins and the longest run ever.
#include "rules/RecentGame.h"

#include <cstdint>
#include <vector>

class GameHistoryPage {
public:
    static constexpr std::size_t Kept = 30;

    std::vector<RecentGame> Games;
    std::int32_t Streak = 0;
    std::int32_t BestStreak = 0;

    // A finished game: appended (the oldest drops out past Kept); a win lengthens the streak,
    // a loss ends it.
    void Add(const RecentGame& game);

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("Games", self.Games, RecordJson::ListBounds{Kept});
        v("Streak", self.Streak, RecordJson::Count);
        v("BestStreak", self.BestStreak, RecordJson::Count);
    }
    // The best run is never shorter than the current one.
    static void Check(GameHistoryPage& self, RecordJson::JsonReadLog* log);

    bool operator==(const GameHistoryPage&) const = default;
};
