#pragma once
// The running summary of the player's history that the user-journey report sends at the start of
// every session; kept as one compact JSON line in "TrackingUserJourney.data" in the data folder.
// One field list (Fields()) drives writing, lenient reading and the range check.
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class UserJourneySum {
public:
    static constexpr std::int32_t CurrentVersion = 1;
    static constexpr const char* FileName = "TrackingUserJourney.data";

    std::int32_t version = CurrentVersion;
    std::int32_t session = 0;
    float session_time_sum = 0.0f;
    float gameplay_duration = 0.0f;
    std::int32_t gameplay_stage_win = 0, gameplay_stage_lose = 0, gameplay_stage_giveup = 0;
    std::int32_t gameplay_level_id_random = 0, gameplay_level_id_winning = 0, gameplay_level_id_daily = 0,
                 gameplay_level_id_vegas = 0;
    std::int32_t gameplay_level_id_replay_random = 0, gameplay_level_id_replay_winning = 0,
                 gameplay_level_id_replay_daily = 0, gameplay_level_id_replay_vegas = 0;
    // Advert counters: nine per kind, in the order of AdCounterNames.
    std::array<std::int32_t, 9> ads_rewardedvideo{}, ads_interstitial{}, ads_banner{};

    static constexpr std::array<std::string_view, 9> AdCounterNames{
        "request", "available", "fill", "show", "show_failed", "load_failed", "close", "complete", "click"};

    struct Field {
        std::string name;
        std::int32_t* value;
    };
    // Every whole-number counter after the two float sums, with its JSON key, in declared order.
    std::vector<Field> Fields();
    std::int32_t* Counter(std::string_view name);

    nlohmann::ordered_json ToJson() const;
    // Lenient: missing keys keep their value; a wrongly typed, negative or non-finite value keeps
    // its value and is counted in `bad`. False when `json` is not an object.
    bool FromJson(const nlohmann::json& json, int* bad = nullptr);

    // Adds one to a counter by its field name (or a deal kind: "random_deal", "winning_deal",
    // "daily_deal", "vegas_deal"), saturating; false for an unknown name.
    bool Count(std::string_view name);
    // The sums of the three counters of each kind ("ads_total_request" ...).
    std::int64_t AdTotal(std::size_t counter) const;
};
