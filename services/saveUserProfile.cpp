/*
 * Writes the four progress numbers as JSON, reads them back with a range check, and merges two
 * records into one.
 */
#include "services/saveUserProfile.h"

#include "engine/core/BoundedReader.h"

#include <algorithm>

std::string saveUserProfile::ToJson() const {
    nlohmann::ordered_json j;
    j["trophy"] = trophy;
    j["exp"] = exp;
    j["exp1"] = exp1;
    j["lv1"] = lv1;
    return j.dump();
}

// An unreadable text sets `rejected` to 1 and changes no field. Otherwise each refused value adds
// one and its field keeps what it had, while the result is still true.
bool saveUserProfile::FromJson(const std::string& text, int* rejected) {
    int bad = 0;
    const auto j = nlohmann::json(eng::BoundedReader::ParseOrDiscard(text));
    if (j.is_discarded() || !j.is_object()) {
        if (rejected) *rejected = 1;
        return false;
    }
    auto read = [&](const char* key, std::int32_t& out, std::int32_t max) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= max)
            out = static_cast<std::int32_t>(it->get<std::int64_t>());
        else
            ++bad;
    };
    read("trophy", trophy, MaxTrophy);
    read("exp", exp, MaxExp);
    read("exp1", exp1, MaxExp);
    read("lv1", lv1, MaxLevel);
    if (rejected) *rejected = bad;
    return true;
}

saveUserProfile saveUserProfile::Merge(const saveUserProfile& cloud, const saveUserProfile& local) {
    saveUserProfile merged = cloud;
    merged.trophy = std::max(cloud.trophy, local.trophy);
    merged.exp = std::max(cloud.exp, local.exp);
    // exp1 travels with its level: cloud level 3 with exp1 40 against local level 4 with exp1 10
    // gives 4 and 10. If the cloud level is higher, the copy made above already holds the right
    // pair.
    if (cloud.lv1 == local.lv1) {
        merged.exp1 = std::max(cloud.exp1, local.exp1);
    } else if (local.lv1 > cloud.lv1) {
        merged.lv1 = local.lv1;
        merged.exp1 = local.exp1;
    }
    return merged;
}
