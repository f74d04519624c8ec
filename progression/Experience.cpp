/*
 * Moves a player's experience through two stages: Exp grows until it reaches the table's maxExp,
 * after which gains go into Exp1 and spending the table's last entry raises Lv1. Both ways of
 * adding experience take the level triple before and after the change and compare only its first
 * number, the level. The profile is the only state kept between calls; CheckProfile brings its
 * fields back into the ranges that the additions work with.
 */
#include "progression/Experience.h"

#include "rules/PlayerStat.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace {

constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Takes 64 bits so that callers can add two 32-bit values before the limit applies; a negative sum
// becomes 0 and one past the maximum stays there instead of wrapping.
std::int32_t Saturate(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, kIntMax)); }

// The highest Lv1 whose level number (Lv1 + 100) still fits.
constexpr std::int32_t kMaxLv1 = static_cast<std::int32_t>(kIntMax - UserLevelConfig::TopLevel);

} // namespace

LevelInfo Experience::GetLevelInfo(const PlayerStat& stat, const UserLevelConfig& levels) {
    // Reaching maxExp does not end the first stage by itself: until Exp1 receives its first gain,
    // the table still answers.
    if (stat.Exp1 == 0 && stat.Lv1 == 0) return levels.CaculateOldLevel(stat.Exp);
    // Lv1 is widened before 100 is added, so a huge Lv1 cannot overflow. Lv1 3 with Exp1 40 gives
    // level 103, 40 within it.
    return {static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(stat.Lv1) + UserLevelConfig::TopLevel, kIntMax)),
            stat.Exp1, levels.LastRequire()};
}

ExpChange Experience::AddExp(PlayerStat& stat, const UserLevelConfig& levels, const UserTitlesConfig& titles) {
    ExpChange change;
    change.lastLevel = GetLevelInfo(stat, levels);
    const std::int64_t gain = std::max(levels.expPerWin, 0);
    // The stage is chosen before the gain, so the win that crosses maxExp goes whole into Exp:
    // with maxExp 1000, 990 + 25 leaves 1015 and Exp1 untouched.
    if (stat.Exp < levels.maxExp) {
        stat.Exp = Saturate(static_cast<std::int64_t>(stat.Exp) + gain);
    } else {
        stat.Exp1 = Saturate(static_cast<std::int64_t>(stat.Exp1) + gain);
        const std::int32_t cost = levels.LastRequire();
        // A last entry of 0 or less gives no levels. With a cost of 100, Exp1 at 90 and a gain of
        // 30, one level is added and 20 remain.
        if (cost > 0 && stat.Exp1 >= cost) {
            stat.Exp1 -= cost;
            stat.Lv1 = std::min(stat.Lv1 + 1, kMaxLv1);
        }
    }
    change.nextLevel = GetLevelInfo(stat, levels);
    change.levelChanged = change.lastLevel[0] != change.nextLevel[0];
    // Without the levelChanged test, each further win at a title's level would raise the dot
    // again.
    if (change.levelChanged && titles.TitleAtLevel(change.nextLevel[0]) >= 0) {
        stat.isNotiProfile = true;
        change.titleUnlocked = true;
    }
    return change;
}

ExpChange Experience::AddExpCheat(PlayerStat& stat, const UserLevelConfig& levels, std::int64_t value) {
    ExpChange change;
    change.lastLevel = GetLevelInfo(stat, levels);
    value = std::clamp<std::int64_t>(value, 0, kIntMax);
    if (stat.Exp < levels.maxExp) {
        // What exceeds maxExp is dropped here, not carried into Exp1.
        stat.Exp = static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(stat.Exp) + value, levels.maxExp));
    } else {
        const std::int64_t cost = levels.LastRequire();
        std::int64_t within = static_cast<std::int64_t>(stat.Exp1) + value;
        // Division, not a loop: a table whose last entry is bad must never spin for ever.
        if (cost > 0) {
            // With a cost of 100, Exp1 at 30 and a value of 250, the 280 gives 2 levels and leaves
            // 80.
            const std::int64_t gained = within / cost;
            within %= cost;
            stat.Lv1 = static_cast<std::int32_t>(std::min<std::int64_t>(stat.Lv1 + gained, kMaxLv1));
        }
        stat.Exp1 = Saturate(within);
    }
    change.nextLevel = GetLevelInfo(stat, levels);
    change.levelChanged = change.lastLevel[0] != change.nextLevel[0];
    return change;
}

bool Experience::IsUnlocked(const UserTitlesConfig& titles, std::size_t index, std::int32_t level) {
    return index < titles.data.size() && titles.data[index].Level <= level;
}

std::vector<std::string> Experience::CheckProfile(PlayerStat& stat, const UserLevelConfig& levels,
                                                  const UserTitlesConfig& titles, int avatarCount) {
    std::vector<std::string> notes;
    auto fix = [&notes](const char* name, std::int32_t& field, std::int32_t low, std::int32_t high) {
        if (field >= low && field <= high) return;
        const std::int32_t fixed = std::clamp(field, low, high);
        notes.push_back(fmt::format("{} {} is impossible; set to {}", name, field, fixed));
        field = fixed;
    };
    // The order matters: the title check at the end derives the level from these fields and uses
    // TitlePick as an index, so both must be in range by then.
    fix("Exp", stat.Exp, 0, std::numeric_limits<std::int32_t>::max());
    fix("Lv1", stat.Lv1, 0, kMaxLv1);
    // A win leaves less than one level's cost within the level (or less than one win's worth
    // when a single win is worth more than a level).
    const std::int32_t within = std::max({levels.LastRequire(), levels.expPerWin, 1}) - 1;
    fix("Exp1", stat.Exp1, 0, within);
    fix("Trophy", stat.Trophy, 0, std::numeric_limits<std::int32_t>::max());
    const auto titleCount = static_cast<std::int32_t>(titles.data.size());
    // An empty list would give an upper bound of -1, below the lower one, which std::clamp does
    // not allow; the pick is then left alone.
    if (titleCount > 0) fix("setting.TitlePick", stat.setting.TitlePick, 0, titleCount - 1);
    if (avatarCount > 0) fix("setting.AvatarPick", stat.setting.AvatarPick, 0, avatarCount - 1);
    // A picked title the player has not reached is not shown under the name.
    if (titleCount > 0 && !IsUnlocked(titles, static_cast<std::size_t>(stat.setting.TitlePick), GetLevelInfo(stat, levels)[0])) {
        notes.push_back(fmt::format("setting.TitlePick {} is not unlocked yet; set to 0", stat.setting.TitlePick));
        stat.setting.TitlePick = 0;
    }
    return notes;
}
