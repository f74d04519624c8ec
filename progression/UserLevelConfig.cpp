/*
 * Builds the table of level costs from text and finds the first-stage level of an experience total
 * from it. Parse takes the three numbers from JSON, stores the requirement lines in `data`, has
 * ApplyData turn them into `expRequire`, and passes the result through IsSound before returning
 * it. CaculateOldLevel walks `expRequire` afresh on each call and keeps no running total.
 */
#include "progression/UserLevelConfig.h"

#include "engine/core/BoundedReader.h"
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>

namespace {

void Say(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

} // namespace

bool UserLevelConfig::ApplyData(std::string* why) {
    std::vector<std::int32_t> table;
    std::size_t lineNumber = 0;
    std::string_view rest = data;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = Trim(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        // Blank lines are counted too, so that the number in a message matches the text.
        ++lineNumber;
        if (line.empty()) continue;
        std::int32_t value = 0;
        const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
        // from_chars stops at the first character it cannot use, so "12a" gives 12 without an
        // error; comparing `ptr` with the end of the line catches that. A number too big for 32
        // bits comes back as an error code.
        if (ec != std::errc{} || ptr != line.data() + line.size() || value <= 0) {
            Say(why, fmt::format("line {} (\"{}\") is not a whole number above 0", lineNumber, line));
            return false;
        }
        table.push_back(value);
    }
    if (table.size() < 2) {
        Say(why, fmt::format("{} entries; a table needs at least 2", table.size()));
        return false;
    }
    expRequire = std::move(table);
    return true;
}

// With the table 100, 200, 300, a total of 250 is tested against the sums 0, 100 and 300; it is
// below 300, so the result is level 2 with 250 - 100 = 150 of 200. A total of 300 or more, or an
// empty table, runs out of the loop to the top level.
LevelInfo UserLevelConfig::CaculateOldLevel(std::int64_t rawExp) const {
    // Experience never goes below 0; a negative total would index before the table.
    if (rawExp < 0) rawExp = 0;
    std::int64_t sum = 0;
    std::int64_t previous = 0;
    for (std::size_t i = 0; i < expRequire.size(); ++i) {
        // The test comes before the addition, so the last entry only prices the second stage.
        if (rawExp < sum)
            return {static_cast<std::int32_t>(i), static_cast<std::int32_t>(rawExp - previous), expRequire[i - 1]};
        previous = sum;
        sum += expRequire[i];
    }
    return {TopLevel, 0, 0};
}

bool UserLevelConfig::IsSound(std::string* why) const {
    if (maxExp <= 0 || maxLevel <= 0 || expPerWin <= 0) {
        Say(why, fmt::format("maxExp {}, maxLevel {}, expPerWin {}: each must be above 0", maxExp, maxLevel, expPerWin));
        return false;
    }
    if (expRequire.size() < 2) {
        Say(why, "the requirement table has fewer than 2 entries");
        return false;
    }
    for (const auto entry : expRequire)
        if (entry <= 0) {
            Say(why, "the requirement table holds an entry that is not above 0");
            return false;
        }
    return true;
}

std::optional<UserLevelConfig> UserLevelConfig::Parse(std::string_view settingsJson, std::string_view lines,
                                                      std::string* why) {
    const nlohmann::json j = eng::BoundedReader::ParseOrDiscard(settingsJson);
    if (j.is_discarded() || !j.is_object()) {
        Say(why, "the settings are not a JSON object");
        return std::nullopt;
    }
    UserLevelConfig config;
    for (auto [key, field] : {std::pair{"maxExp", &config.maxExp}, std::pair{"maxLevel", &config.maxLevel},
                              std::pair{"expPerWin", &config.expPerWin}}) {
        const auto it = j.find(key);
        // The value is tested as 64 bits before it is narrowed, so one above INT32_MAX is refused
        // instead of wrapping.
        if (it == j.end() || !it->is_number_integer() || it->get<std::int64_t>() <= 0 ||
            it->get<std::int64_t>() > INT32_MAX) {
            Say(why, fmt::format("\"{}\" is not a whole number above 0", key));
            return std::nullopt;
        }
        *field = it->get<std::int32_t>();
    }
    config.data = std::string(lines);
    if (!config.ApplyData(why)) return std::nullopt;
    if (!config.IsSound(why)) return std::nullopt;
    return config;
}
