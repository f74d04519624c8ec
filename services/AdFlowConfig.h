#pragma once
// The pacing rules of the adverts, from the remote value "ad_flow_config".
#include <cstdint>
#include <string>
#include <vector>

struct InterstitialAdConfig {
    std::int32_t startShow = 0;
    std::int32_t interval = 0;
};

struct AdFlowConfig {
    std::int32_t startShowBanner = 0;
    std::int32_t startShowInterstitial_pause_game = 0;
    std::vector<InterstitialAdConfig> interstitialAdConfigs;

    // Lenient: keys that are missing or of the wrong type keep their values (each logged); a text
    // that is not a JSON object changes nothing (false).
    bool FromJsonText(const std::string& text);
    // After `gamesPlayed` games: the last rule whose startShow <= games decides; due when the
    // games are not 0 and a multiple of its interval (0 never; a negative one counts as its size).
    bool IsInterstitialDue(std::int32_t gamesPlayed) const;
};
