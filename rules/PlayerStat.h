#pragma once
// The player's profile, saved as "player.data": statistics per draw mode and for Vegas, experience,
// daily-challenge statuses, settings and seen themes.
#include "rules/DailyDatas.h"
#include "rules/DrawStat.h"
#include "rules/RecordJson.h"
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

    bool operator==(const PlayerStat&) const = default;
};

RecordJson::Json ToJson(const PlayerStat& stat);
// Lays the keys of `j` over `stat` (missing keys keep their values). Win rates outside 0-100 keep
// their current value: they choose a bucket of the deal library.
void FromJson(const RecordJson::Json& j, PlayerStat& stat, RecordJson::JsonReadLog* log = nullptr);
