#pragma once
// The list of themes (a theme's number is its position), read from the resource "ThemeConfig":
//   {"ThemeItems": [{"Name": "Classic", "SmallIcon": "icons/theme0", "PortraitPos": [0, 0],
//                    "LandscapePos": [0, 0]}, ...]}
// A missing or broken list (logged) leaves the one built-in theme, so the game always has one.
#include "presentation/ThemeItem.h"

#include <string_view>
#include <vector>

class ThemeConfig {
public:
    std::vector<ThemeItem> ThemeItems;

    // Reads the list from the resources (as ConfigManager makes its assets).
    ThemeConfig();
    struct Empty {};
    explicit ThemeConfig(Empty) {}

    // The game's list: ConfigManager's asset (read once per run), or without a running game a
    // copy of our own.
    static ThemeConfig& Shared();
    static ThemeConfig Parse(std::string_view json);
    // Loads the tiles' pictures (SmallIcon) from the built-in resources, those not loaded yet.
    void LoadIcons();
    int Count() const { return static_cast<int>(ThemeItems.size()); }
};
