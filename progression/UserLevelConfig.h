#pragma once
// The experience table: how much each level costs, the experience of a win, and where the two
// stages of levels meet. Plain data: no engine.
//
// First stage: with n entries, levels 1 .. n-1 follow from the experience total; from the sum of
// the first n-1 entries on the reading is the top triple (100, 0, 0). Past `maxExp` every further
// level (100, 101, ...) costs the last entry.
#include "progression/WinUiData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UserLevelConfig {
public:
    std::int32_t maxExp = 0;
    std::int32_t maxLevel = 0;
    std::int32_t expPerWin = 0;
    std::string data;  // one requirement per line
    std::vector<std::int32_t> expRequire;

    // The level at the top of the first stage.
    static constexpr std::int32_t TopLevel = 100;

    // Rebuilds `expRequire` from `data`: lines are trimmed (CR LF endings, spaces), empty lines
    // skipped; a line that is not a whole number above 0, or fewer than two entries, refuses
    // the whole text and leaves `expRequire` as it was (false, reason in `why`). An entry of 0
    // would make every second-stage win a level-up.
    bool ApplyData(std::string* why = nullptr);

    // The first-stage level triple of an experience total.
    LevelInfo CaculateOldLevel(std::int64_t rawExp) const;
    // The cost of every second-stage level (the table's last entry), 0 for an empty table.
    std::int32_t LastRequire() const { return expRequire.empty() ? 0 : expRequire.back(); }

    // A usable config: positive numbers and a table of at least two entries.
    bool IsSound(std::string* why = nullptr) const;

    // The settings object {"maxExp":..,"maxLevel":..,"expPerWin":..} laid over this record, and
    // the requirement lines; nullopt (reason in `why`) when either is unusable.
    static std::optional<UserLevelConfig> Parse(std::string_view settingsJson, std::string_view lines,
                                                std::string* why = nullptr);
};
