#pragma once
// The screen ids by which every dialog is opened and closed (and reported to analytics).
#include <cstdint>
#include <string>

enum class GameScreen : std::int32_t {
    Loading = 0,
    GamePlay = 1,
    DailyChallenge = 2,
    GameMode = 3,
    Result = 4,
    Settings = 5,
    Themes = 6,
    Statistic = 7,
    Tutorial = 8,
    Leaderboard = 9,
    HowtoWin = 10,
    PopUp = 11,
    Languages = 12,
    Menu = 13,
    none = 14,
    Profiles = 15,
    // The home screen (no id of its own in the list above; opened from the menu).
    Home = 16,
    // Our own store-rating prompt.
    Rating = 17,
    // The developer panel: made only when the game runs with --developer.
    Developer = 18,
};

// The enumerator's name ("PopUp", "DailyChallenge", ...), as log lines and analytics use it.
std::string GameScreenName(GameScreen screen);
