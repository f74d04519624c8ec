#pragma once
// The titles a player unlocks by level, read from a CSV table with the columns "Level", "Title"
// and "Title_before_unlock" (texts are localization keys). Plain data: no engine.
#include "progression/TitleInfo.h"

#include <cstdint>
#include <string>
#include <vector>

class UserTitlesConfig {
public:
    std::string dataAsset;  // the CSV text
    std::vector<TitleInfo> data;

    // Rebuilds `data` from `dataAsset`. A table that yields no title, a row without a whole
    // positive "Level" or a text, or levels that fall leaves `data` as it was and returns false
    // with the reason in `why`: the profile screen lists titles in order of rising level.
    bool ApplyData(std::string* why = nullptr);

    // Position of the first title whose Level is exactly `level`, or -1.
    int TitleAtLevel(std::int32_t level) const;
    // How many titles `level` unlocks (titles are in rising order).
    int UnlockedCount(std::int32_t level) const;
};
