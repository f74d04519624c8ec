/*
 * Turns the CSV text into a list of titles in rising level order and answers lookups by level.
 * ApplyData collects the rows in a list of its own and moves it into `data` after the last check;
 * TitleAtLevel and UnlockedCount read `data` only.
 */
#include "progression/UserTitlesConfig.h"

#include "ui/CSVReader.h"

#include <fmt/format.h>

#include <variant>

namespace {
void Say(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}
} // namespace

bool UserTitlesConfig::ApplyData(std::string* why) {
    std::vector<TitleInfo> titles;
    std::int32_t previous = 0;
    const auto rows = CSVReader::Read(dataAsset);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const auto level = row.find("Level");
        if (level == row.end() || !std::holds_alternative<std::int32_t>(level->second) ||
            std::get<std::int32_t>(level->second) <= 0) {
            Say(why, fmt::format("row {}: \"Level\" is not a whole number above 0", i + 1));
            return false;
        }
        TitleInfo info;
        info.Level = std::get<std::int32_t>(level->second);
        if (!CSVReader::TryGetText(row, "Title", info.Title) || info.Title.empty() ||
            !CSVReader::TryGetText(row, "Title_before_unlock", info.Title_before_unlock) ||
            info.Title_before_unlock.empty()) {
            Say(why, fmt::format("row {}: a title text is missing", i + 1));
            return false;
        }
        // Equal levels pass, so two titles may share one level; the starting value of 0 lets any
        // valid first row through.
        if (info.Level < previous) {
            Say(why, fmt::format("row {}: level {} comes after level {}", i + 1, info.Level, previous));
            return false;
        }
        previous = info.Level;
        titles.push_back(std::move(info));
    }
    if (titles.empty()) {
        Say(why, "no title in the table");
        return false;
    }
    data = std::move(titles);
    return true;
}

int UserTitlesConfig::TitleAtLevel(std::int32_t level) const {
    for (std::size_t i = 0; i < data.size(); ++i)
        if (data[i].Level == level) return static_cast<int>(i);
    return -1;
}

// With the levels 1, 5, 5, 10, level 5 counts three titles here, while TitleAtLevel gives position
// 1, the first of the pair.
int UserTitlesConfig::UnlockedCount(std::int32_t level) const {
    int n = 0;
    for (const auto& title : data) n += title.Level <= level;
    return n;
}
