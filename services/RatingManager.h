#pragma once
// The store-rating prompt: after a number of games by the remote "ratting_start" and
// "ratting_interval", or from the settings' rate-us button, our own rating dialog (screen Rating)
// asks the player to rate the game on its store page.
#include "util/MonoSingleton.h"

#include <cstdint>

class RatingManager : public MonoSingleton<RatingManager> {
public:
    // Whether the prompt is due after `gamesPlayed` games. An interval of 0 or below (a value no
    // schedule means) prompts once, at exactly `start` games: never a division, never a prompt
    // after every deal. Otherwise due when (games - start) is a multiple of the interval, the
    // remainder taking the sign of the dividend (so games below start can be due too).
    static bool IsDue(std::int64_t gamesPlayed, std::int64_t start, std::int64_t interval);

    // At the end of a new-deal animation: true when the prompt was shown (no interstitial then).
    bool ShowPopup();
    // Shows the rating dialog at once (also the settings' rate-us button).
    void ShowReview();
};
