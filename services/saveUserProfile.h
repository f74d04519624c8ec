#pragma once
// The cloud copy of the player's progress (trophies, experience, the extra level) and the rules
// that merge it with the local profile. A cloud value that the game cannot produce (negative, or
// past the bounds below) is treated as absent, so the local value wins for it.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>

class saveUserProfile {
public:
    static constexpr std::int32_t MaxTrophy = 1'000'000;
    static constexpr std::int32_t MaxExp = 1'000'000'000;
    static constexpr std::int32_t MaxLevel = 10'000;

    std::int32_t trophy = 0;
    std::int32_t exp = 0;
    std::int32_t exp1 = 0;
    std::int32_t lv1 = 0;

    saveUserProfile() = default;
    saveUserProfile(std::int32_t trophy, std::int32_t exp, std::int32_t exp1, std::int32_t lv1)
        : trophy(trophy), exp(exp), exp1(exp1), lv1(lv1) {}
    bool operator==(const saveUserProfile&) const = default;

    // {"trophy":0,"exp":120,"exp1":0,"lv1":0}
    std::string ToJson() const;
    // Fills from the stored text; missing keys stay 0. A text that is not a JSON object, or a value
    // out of range, is counted in `rejected` (the value stays 0). False when the text is not JSON.
    bool FromJson(const std::string& text, int* rejected = nullptr);

    // The merge: trophy and exp the larger; the level pair from the higher level, or with equal
    // levels the larger exp1. `cloud` becomes the merged record (what both sides hold afterwards).
    static saveUserProfile Merge(const saveUserProfile& cloud, const saveUserProfile& local);
};

// The node's value: {"data": <the profile's JSON text>}.
class userProfile {
public:
    std::string data;
    std::map<std::string, std::string> ToDictionary() const { return {{"data", data}}; }
};
