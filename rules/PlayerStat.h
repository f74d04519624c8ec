#pragma once
// The player's profile, saved as "player.data": statistics per draw mode and for Vegas, experience,
// daily-challenge statuses, settings and seen themes.
#include "rules/DailyDatas.h"
#include "rules/DrawStat.h"
#include "rules/GameHistory.h"
#include "rules/RecordFields.h"
#include "rules/Setting.h"
#include "rules/VegasStat.h"

#include <cstdint>
#include <string>
#include <vector>

class PlayerStat {
public:
    // The build's layout version of the profile. Raise it whenever the daily-status layout
    // changes: a profile with a lower version loses its daily statuses when it is read.
    static constexpr std::int32_t DataVersion = 1;
    static constexpr std::int32_t InitialWinRate = 60;

    std::int32_t version = DataVersion;
    std::string playerID;
    DrawStat Draw1;
    DrawStat Draw3;
    VegasStat Vegas;
    DailyDatas dailyDatas;
    std::vector<std::int32_t> AnimatedBgUnlock;
    std::int32_t Trophy = 0;
    std::int32_t Exp = 0;
    std::int32_t Exp1 = 0;
    std::int32_t Lv1 = 0;
    std::int32_t Draw1RandomWinRate = InitialWinRate;
    std::int32_t Draw3RandomWinRate = InitialWinRate;
    std::int32_t GamePlayed = -1;  // the first deal brings it to 0
    std::int32_t Draw1RandomGamePlayed = 0;
    std::int32_t Draw3RandomGamePlayed = 0;
    Setting setting;
    bool isNotiProfile = false;
    std::vector<std::int32_t> ThemesSeen;
    // The last games of each statistics page, with their streaks (the statistics screen's chart).
    GameHistory History;

    // The file form, in this order. A new field is one line here, with the bounds of what the
    // game can produce. Win rates choose a bucket of the deal library: 0-100 only.
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        using RecordJson::Count;
        constexpr RecordJson::Range winRate{0, 100};
        v("version", self.version);
        v("playerID", self.playerID);
        v("Draw1", self.Draw1);
        v("Draw3", self.Draw3);
        v("Vegas", self.Vegas);
        v("dailyDatas", self.dailyDatas);
        v("AnimatedBgUnlock", self.AnimatedBgUnlock);
        v("Trophy", self.Trophy, Count);
        v("Exp", self.Exp, Count);
        v("Exp1", self.Exp1, Count);
        v("Lv1", self.Lv1, Count);
        v("Draw1RandomWinRate", self.Draw1RandomWinRate, winRate);
        v("Draw3RandomWinRate", self.Draw3RandomWinRate, winRate);
        v("GamePlayed", self.GamePlayed, RecordJson::Range{-1, std::numeric_limits<std::int32_t>::max()});
        v("Draw1RandomGamePlayed", self.Draw1RandomGamePlayed, Count);
        v("Draw3RandomGamePlayed", self.Draw3RandomGamePlayed, Count);
        v("setting", self.setting);
        v("isNotiProfile", self.isNotiProfile);
        v("ThemesSeen", self.ThemesSeen);
        v("History", self.History);
    }

    bool operator==(const PlayerStat&) const = default;
};
