#pragma once
// Statistics and money of Vegas games. The bank shown to the player is MoneyCost + MoneyWon
// (+ the running game's score): MoneyCost drops by the stake at each started Vegas game, MoneyWon
// adds each finished Vegas game's score.
#include "rules/RecordJson.h"

#include <cstdint>

class VegasStat {
public:
    std::int32_t GamesPlayed = 0;
    std::int32_t GamesWon = 0;
    std::int32_t MoneyCost = 0;  // zero or negative
    std::int32_t MoneyWon = 0;
    std::int32_t HighScore = 0;

    VegasStat() = default;
    // Note the argument order differs from the field order: high score comes before the money.
    VegasStat(std::int32_t gamesPlayed, std::int32_t gamesWon, std::int32_t highScore, std::int32_t moneyCost,
              std::int32_t moneyWon)
        : GamesPlayed(gamesPlayed), GamesWon(gamesWon), MoneyCost(moneyCost), MoneyWon(moneyWon),
          HighScore(highScore) {}
    VegasStat(const VegasStat&) = default;
    VegasStat& operator=(const VegasStat&) = default;

    bool operator==(const VegasStat&) const = default;
};

RecordJson::Json ToJson(const VegasStat& stat);
void FromJson(const RecordJson::Json& j, VegasStat& stat, RecordJson::JsonReadLog* log = nullptr);
