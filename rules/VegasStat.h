#pragma once
// Statistics and money of Vegas games. The bank shown to the player is MoneyCost + MoneyWon
// (+ the running game's score): MoneyCost drops by the stake at each started Vegas game, MoneyWon
// adds each finished Vegas game's score.
#include "rules/RecordFields.h"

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

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        using RecordJson::Count;
        v("GamesPlayed", self.GamesPlayed, Count);
        v("GamesWon", self.GamesWon, Count);
        v("MoneyCost", self.MoneyCost, RecordJson::Range{std::numeric_limits<std::int32_t>::min(), 0});
        v("MoneyWon", self.MoneyWon);
        v("HighScore", self.HighScore, Count);
    }
    // Never more games won than played.
    static void Check(VegasStat& self, RecordJson::JsonReadLog* log);

    bool operator==(const VegasStat&) const = default;
};
