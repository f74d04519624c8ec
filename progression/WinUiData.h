#pragma once
// What the result dialog shows after a win.
#include <array>
#include <cstdint>

// Level, experience within the level, experience needed for the level.
using LevelInfo = std::array<std::int32_t, 3>;

struct WinUiData {
    std::int32_t PlayTime = 0;  // whole seconds
    std::int32_t Step = 0;
    std::int32_t TotalScore = 0;  // the result dialog shows the bankroll instead in Vegas
    std::int32_t Score = 0;
    LevelInfo lastLevel{};
    LevelInfo nextLevel{};
    bool lastIsShowNotiProfile = false;

    bool operator==(const WinUiData&) const = default;
};
