#include "rules/DrawStat.h"

using namespace RecordJson;

Json ToJson(const DrawStat& stat) {
    Json j = Json::object();
    j["GamesPlayed"] = stat.GamesPlayed;
    j["GamesWon"] = stat.GamesWon;
    j["HighScore"] = stat.HighScore;
    j["FewestMove"] = stat.FewestMove;
    j["FastestWin"] = stat.FastestWin;
    j["TotalTime"] = stat.TotalTime;
    return j;
}

void FromJson(const Json& j, DrawStat& stat, JsonReadLog* log) {
    ReadInt(j, "GamesPlayed", stat.GamesPlayed, log);
    ReadInt(j, "GamesWon", stat.GamesWon, log);
    ReadInt(j, "HighScore", stat.HighScore, log);
    ReadInt(j, "FewestMove", stat.FewestMove, log);
    ReadInt(j, "FastestWin", stat.FastestWin, log);
    ReadInt(j, "TotalTime", stat.TotalTime, log);
}
