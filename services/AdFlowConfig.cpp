/*
 * Turns remote JSON text into advert pacing rules and tells whether a number of games calls for an
 * interstitial. Parsing overwrites only what it can read, so earlier values survive a bad text,
 * while the rule list is either replaced as a whole or kept.
 */
#include "services/AdFlowConfig.h"

#include "engine/core/BoundedReader.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <limits>

namespace {
// A missing key counts as success and leaves `out` alone; false makes the rule loop drop the whole
// entry.
bool ReadInt(const nlohmann::json& j, const char* key, std::int32_t& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number_integer() || it->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
        it->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
        eng::Log::Warning("ads: \"{}\" of ad_flow_config is not a whole number; kept at {}", key, out);
        return false;
    }
    out = static_cast<std::int32_t>(it->get<std::int64_t>());
    return true;
}
} // namespace

bool AdFlowConfig::FromJsonText(const std::string& text) {
    const auto j = nlohmann::json(eng::BoundedReader::ParseOrDiscard(text));
    if (j.is_discarded() || !j.is_object()) {
        eng::Log::Warning("ads: ad_flow_config is not a JSON object; the pacing rules stay as they were");
        return false;
    }
    ReadInt(j, "startShowBanner", startShowBanner);
    ReadInt(j, "startShowInterstitial_pause_game", startShowInterstitial_pause_game);
    if (auto it = j.find("interstitialAdConfigs"); it != j.end()) {
        if (!it->is_array() || it->size() > 64) {
            eng::Log::Warning("ads: interstitialAdConfigs of ad_flow_config is not a list of rules; kept");
        } else {
            std::vector<InterstitialAdConfig> rules;
            for (const auto& entry : *it) {
                InterstitialAdConfig rule;
                if (!entry.is_object() || !ReadInt(entry, "startShow", rule.startShow) ||
                    !ReadInt(entry, "interval", rule.interval))
                    continue;
                rules.push_back(rule);
            }
            interstitialAdConfigs = std::move(rules);
        }
    }
    return true;
}

bool AdFlowConfig::IsInterstitialDue(std::int32_t g) const {
    // Goes from the back, so list order decides. With {startShow 0, interval 3} before {10, 2}, 9
    // games fall to the first rule and are due (9 % 3 = 0), while 11 stop at the second and are
    // not (11 % 2 = 1).
    for (auto it = interstitialAdConfigs.rbegin(); it != interstitialAdConfigs.rend(); ++it) {
        if (it->startShow > g) continue;
        if (g == 0 || it->interval == 0) return false;
        // Widened first, because the size of the smallest 32-bit value does not fit in 32 bits.
        const std::int64_t period = std::llabs(static_cast<long long>(it->interval));
        return g % period == 0;
    }
    return false;
}
