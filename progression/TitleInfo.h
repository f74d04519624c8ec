#pragma once
// One row of the titles table: the level that unlocks it, and the texts shown once unlocked and
// while locked (localization keys).
#include <cstdint>
#include <string>

struct TitleInfo {
    std::int32_t Level = 1;
    std::string Title;
    std::string Title_before_unlock;

    bool operator==(const TitleInfo&) const = default;
};
