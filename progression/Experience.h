#pragma once
// Experience and levels of the player's profile: the current level triple, the experience of a
// won game, the developer's addition, and the check of the profile's level fields. Plain logic
// over the profile and the two tables; the session owner (GameStates) posts the new level and
// raises the hub's events.
#include "progression/UserLevelConfig.h"
#include "progression/UserTitlesConfig.h"
#include "progression/WinUiData.h"

#include <cstdint>
#include <string>
#include <vector>

class PlayerStat;

struct ExpChange {
    LevelInfo lastLevel{};
    LevelInfo nextLevel{};
    bool levelChanged = false;   // post the new level
    bool titleUnlocked = false;  // a title's level was reached exactly: the profile dot was raised

    bool operator==(const ExpChange&) const = default;
};

class Experience {
public:
    // (level, experience within it, its span): the first stage while Exp1 and Lv1 are 0, else
    // (Lv1 + 100, Exp1, the last entry).
    static LevelInfo GetLevelInfo(const PlayerStat& stat, const UserLevelConfig& levels);

    // One won game: expPerWin into Exp until maxExp is reached (Exp may pass it), then into
    // Exp1, with at most one second-stage level per win. A new level that is exactly a title's
    // raises isNotiProfile.
    static ExpChange AddExp(PlayerStat& stat, const UserLevelConfig& levels, const UserTitlesConfig& titles);

    // The developer's addition: Exp is clamped to maxExp, every whole last entry in Exp1 is a
    // level, no title check. A value below 0 adds nothing.
    static ExpChange AddExpCheat(PlayerStat& stat, const UserLevelConfig& levels, std::int64_t value);

    // Whether title `index` is unlocked at `level`.
    static bool IsUnlocked(const UserTitlesConfig& titles, std::size_t index, std::int32_t level);

    // Puts impossible level, title and avatar fields of a profile right, one field at a time:
    // negative experience or levels, a second-stage level that would overflow, experience within
    // a second-stage level past what a win leaves, TitlePick or AvatarPick past the lists, a
    // negative trophy count. Returns one line per field that was changed.
    static std::vector<std::string> CheckProfile(PlayerStat& stat, const UserLevelConfig& levels,
                                                 const UserTitlesConfig& titles, int avatarCount);
};
