/*
 * Turns the journey counters into JSON and back, and raises them by name. Fields() pairs each key
 * with a pointer to its counter, and Counter(), ToJson() and FromJson() walk that list, so a
 * counter added there is written, read and countable at once. The version, the session number and
 * the two float sums stand outside the list and are handled by hand.
 */
#include "services/UserJourneySum.h"

#include <cmath>
#include <limits>

// The pointers lead into this object, so a list must not outlive it. It has 38 entries: 11
// gameplay counters, then 9 for each of the 3 advert kinds.
std::vector<UserJourneySum::Field> UserJourneySum::Fields() {
    std::vector<Field> f = {
        {"gameplay_stage_win", &gameplay_stage_win},
        {"gameplay_stage_lose", &gameplay_stage_lose},
        {"gameplay_stage_giveup", &gameplay_stage_giveup},
        {"gameplay_level_id_random", &gameplay_level_id_random},
        {"gameplay_level_id_winning", &gameplay_level_id_winning},
        {"gameplay_level_id_daily", &gameplay_level_id_daily},
        {"gameplay_level_id_vegas", &gameplay_level_id_vegas},
        {"gameplay_level_id_replay_random", &gameplay_level_id_replay_random},
        {"gameplay_level_id_replay_winning", &gameplay_level_id_replay_winning},
        {"gameplay_level_id_replay_daily", &gameplay_level_id_replay_daily},
        {"gameplay_level_id_replay_vegas", &gameplay_level_id_replay_vegas},
    };
    // Joins prefix and counter name into the key: index 3 of the banner counters becomes
    // "ads_banner_show".
    for (auto [kind, counters] : {std::pair<const char*, std::array<std::int32_t, 9>*>{"ads_rewardedvideo_", &ads_rewardedvideo},
                                  {"ads_interstitial_", &ads_interstitial},
                                  {"ads_banner_", &ads_banner}})
        for (std::size_t i = 0; i < AdCounterNames.size(); ++i)
            f.push_back({std::string(kind) + std::string(AdCounterNames[i]), &(*counters)[i]});
    return f;
}

std::int32_t* UserJourneySum::Counter(std::string_view name) {
    for (const Field& field : Fields())
        if (field.name == name) return field.value;
    return nullptr;
}

nlohmann::ordered_json UserJourneySum::ToJson() const {
    nlohmann::ordered_json j;
    j["version"] = version;
    j["session"] = session;
    j["session_time_sum"] = session_time_sum;
    j["gameplay_duration"] = gameplay_duration;
    // Fields() is not const because it hands out writable pointers; here they are only read.
    for (const Field& field : const_cast<UserJourneySum*>(this)->Fields()) j[field.name] = *field.value;
    return j;
}

// On false, `bad` is left untouched. True can still mean that some values were refused, so only
// `bad` tells whether all were taken.
bool UserJourneySum::FromJson(const nlohmann::json& json, int* bad) {
    if (!json.is_object()) return false;
    int wrong = 0;
    auto whole = [&](const char* key, std::int32_t& out) {
        auto it = json.find(key);
        if (it == json.end()) return;
        // An unsigned number past the signed 64-bit range turns negative in the conversion, so the
        // lower bound refuses it too.
        if (it->is_number_integer() && it->get<std::int64_t>() >= 0 &&
            it->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max())
            out = static_cast<std::int32_t>(it->get<std::int64_t>());
        else
            ++wrong;
    };
    auto real = [&](const char* key, float& out) {
        auto it = json.find(key);
        if (it == json.end()) return;
        // Whole numbers pass as well; the upper bound keeps the cast within what a float can hold.
        if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0.0 && it->get<double>() < 1e12)
            out = static_cast<float>(it->get<double>());
        else
            ++wrong;
    };
    whole("version", version);
    whole("session", session);
    real("session_time_sum", session_time_sum);
    real("gameplay_duration", gameplay_duration);
    for (const Field& field : Fields()) whole(field.name.c_str(), *field.value);
    if (bad) *bad = wrong;
    return true;
}

bool UserJourneySum::Count(std::string_view name) {
    static constexpr std::pair<std::string_view, std::string_view> kDeals[] = {
        {"random_deal", "gameplay_level_id_random"},
        {"winning_deal", "gameplay_level_id_winning"},
        {"daily_deal", "gameplay_level_id_daily"},
        {"vegas_deal", "gameplay_level_id_vegas"},
    };
    for (const auto& [alias, field] : kDeals)
        if (name == alias) name = field;
    // The session number is not in Fields(), so Counter() would not find it.
    if (name == "session") {
        if (session < std::numeric_limits<std::int32_t>::max()) ++session;
        return true;
    }
    std::int32_t* counter = Counter(name);
    if (!counter) return false;
    // At 2147483647 the counter stays put, yet the call still returns true because the name was
    // known.
    if (*counter < std::numeric_limits<std::int32_t>::max()) ++*counter;
    return true;
}

std::int64_t UserJourneySum::AdTotal(std::size_t counter) const {
    if (counter >= AdCounterNames.size()) return 0;
    // Widening the first operand makes both additions 64-bit: three counters at 2147483647 give
    // 6442450941.
    return std::int64_t{ads_rewardedvideo[counter]} + ads_interstitial[counter] + ads_banner[counter];
}
