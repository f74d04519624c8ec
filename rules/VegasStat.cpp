#include "rules/VegasStat.h"

using namespace RecordJson;

Json ToJson(const VegasStat& stat) {
    Json j = Json::object();
    j["GamesPlayed"] = stat.GamesPlayed;
    j["GamesWon"] = stat.GamesWon;
    j["MoneyCost"] = stat.MoneyCost;
    j["MoneyWon"] = stat.MoneyWon;
    j["HighScore"] = stat.HighScore;
    return j;
}

void FromJson(const Json& j, VegasStat& stat, JsonReadLog* log) {
    ReadInt(j, "GamesPlayed", stat.GamesPlayed, log);
    ReadInt(j, "GamesWon", stat.GamesWon, log);
    ReadInt(j, "MoneyCost", stat.MoneyCost, log);
    ReadInt(j, "MoneyWon", stat.MoneyWon, log);
    ReadInt(j, "HighScore", stat.HighScore, log);
}
