/*
 * Searches one fixed table for an event name. TakesSessionParameters gives false for unlisted
 * names too, so only IsKnown tells those from listed events without the parameters.
 */
#include "services/AnalyticsCatalogue.h"

#include <array>
#include <utility>

namespace {
// Raise the size with each new entry; one too large would add an empty name that IsKnown accepts.
constexpr std::array<std::pair<std::string_view, bool>, 13> kEvents{{
    {"ux_screenflow", true},
    {"gameplay_stage_start", true},
    {"gameplay_stage_win", true},
    {"gameplay_stage_giveup", true},
    {"gameplay_stage_lose", true},
    {"pause_returning_behaviour", false},
    {"show_rating", false},
    {"user_journey", false},
    {"user_journey_ad", false},
    {"user_journey_ad_rewardedvideo", false},
    {"user_journey_ad_interstitial", false},
    {"user_journey_ad_banner", false},
    {"total_loyal_user", false},
}};
} // namespace

bool AnalyticsCatalogue::TakesSessionParameters(std::string_view event) {
    for (const auto& [name, session] : kEvents)
        if (name == event) return session;
    return false;
}

bool AnalyticsCatalogue::IsKnown(std::string_view event) {
    for (const auto& entry : kEvents)
        if (entry.first == event) return true;
    return false;
}
