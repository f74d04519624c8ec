/*
 * Turns the player profile into a JSON tree and lays such a tree back over a profile. Nested
 * records go through their own conversions, while plain fields are assigned or read key by key
 * under the same names in both directions. Reading returns nothing, so what it could not use is
 * known only from the log.
 */
#include "rules/PlayerStat.h"

using namespace RecordJson;

namespace {

// Starts from an explicit array, so an empty list is written as [] and not as null.
Json IntListJson(const std::vector<std::int32_t>& list) {
    Json j = Json::array();
    for (std::int32_t v : list) j.push_back(v);
    return j;
}

template <typename Record>
void ReadRecord(const Json& j, std::string_view key, Record& out, JsonReadLog* log) {
    const Json* v = Find(j, key);
    if (!v) return;
    // Noted before the scope opens: inside it the key would already be on the path and the message
    // would read "Draw1.Draw1: wrong type".
    if (!v->is_object()) {
        Note(log, key, "wrong type");
        return;
    }
    JsonReadScope scope(log, key);
    FromJson(*v, out, log);
}

} // namespace

Json ToJson(const PlayerStat& stat) {
    // The object keeps insertion order, so moving a line below moves its key in the written text.
    Json j = Json::object();
    j["version"] = stat.version;
    j["playerID"] = stat.playerID;
    j["Draw1"] = ToJson(stat.Draw1);
    j["Draw3"] = ToJson(stat.Draw3);
    j["Vegas"] = ToJson(stat.Vegas);
    j["dailyDatas"] = ToJson(stat.dailyDatas);
    j["AnimatedBgUnlock"] = IntListJson(stat.AnimatedBgUnlock);
    j["Trophy"] = stat.Trophy;
    j["Exp"] = stat.Exp;
    j["Exp1"] = stat.Exp1;
    j["Lv1"] = stat.Lv1;
    j["Draw1RandomWinRate"] = stat.Draw1RandomWinRate;
    j["Draw3RandomWinRate"] = stat.Draw3RandomWinRate;
    j["GamePlayed"] = stat.GamePlayed;
    j["Draw1RandomGamePlayed"] = stat.Draw1RandomGamePlayed;
    j["Draw3RandomGamePlayed"] = stat.Draw3RandomGamePlayed;
    j["setting"] = ToJson(stat.setting);
    j["isNotiProfile"] = stat.isNotiProfile;
    j["ThemesSeen"] = IntListJson(stat.ThemesSeen);
    return j;
}

void FromJson(const Json& j, PlayerStat& stat, JsonReadLog* log) {
    ReadInt(j, "version", stat.version, log);
    ReadString(j, "playerID", stat.playerID, log);
    ReadRecord(j, "Draw1", stat.Draw1, log);
    ReadRecord(j, "Draw3", stat.Draw3, log);
    ReadRecord(j, "Vegas", stat.Vegas, log);
    ReadRecord(j, "dailyDatas", stat.dailyDatas, log);
    ReadIntList(j, "AnimatedBgUnlock", stat.AnimatedBgUnlock, log);
    ReadInt(j, "Trophy", stat.Trophy, log);
    ReadInt(j, "Exp", stat.Exp, log);
    ReadInt(j, "Exp1", stat.Exp1, log);
    ReadInt(j, "Lv1", stat.Lv1, log);
    ReadIntInRange(j, "Draw1RandomWinRate", stat.Draw1RandomWinRate, 0, 100, log);
    ReadIntInRange(j, "Draw3RandomWinRate", stat.Draw3RandomWinRate, 0, 100, log);
    // Read without a range, because -1 is a valid value here: a profile saved before its first
    // deal holds it.
    ReadInt(j, "GamePlayed", stat.GamePlayed, log);
    ReadInt(j, "Draw1RandomGamePlayed", stat.Draw1RandomGamePlayed, log);
    ReadInt(j, "Draw3RandomGamePlayed", stat.Draw3RandomGamePlayed, log);
    ReadRecord(j, "setting", stat.setting, log);
    ReadBool(j, "isNotiProfile", stat.isNotiProfile, log);
    ReadIntList(j, "ThemesSeen", stat.ThemesSeen, log);
}
