/*
 * Writes a CurrentGameState to JSON and reads it back under the same keys. Reading works on a game
 * that already exists: a desk or history that is missing or of the wrong type leaves the current
 * one in place, and a wrong type is noted in the log. The history is built in a separate list and
 * moved in as a whole, cut to the newest MaxHistory records.
 */
#include "rules/CurrentGameState.h"

#include "rules/RulesJson.h"

#include <algorithm>

using namespace RecordJson;

Json ToJson(const CurrentGameState& game) {
    Json j = Json::object();
    j["PlayTime"] = FloatJson(game.PlayTime);
    j["Step"] = game.Step;
    j["Score"] = game.Score;
    j["RerollCount"] = game.RerollCount;
    j["isWin"] = game.isWin;
    j["isDone"] = game.isDone;
    j["deskData"] = game.deskData;
    j["isPlaying"] = game.isPlaying;
    // The mode is stored as its number, so renumbering gamesModeState would change the meaning of
    // saved games; FromJson accepts 0 to 3.
    j["ModeStates"] = static_cast<std::int32_t>(game.ModeStates);
    j["DayPlaying"] = game.DayPlaying;
    j["currentDeskPath"] = game.currentDeskPath;
    j["isAutoPlay"] = game.isAutoPlay;
    j["isReplay"] = game.isReplay;
    Json history = Json::array();
    for (const DeskDatahistory& record : game.deskDatahistory) history.push_back(ToJson(record));
    j["deskDatahistory"] = std::move(history);
    j["UndoCount"] = game.UndoCount;
    j["HintCount"] = game.HintCount;
    j["specialMap"] = game.specialMap;
    return j;
}

void FromJson(const Json& j, CurrentGameState& game, JsonReadLog* log) {
    float playTime = game.PlayTime;
    if (ReadFloat(j, "PlayTime", playTime, log)) {
        // The time is checked in a local copy so that a refused value does not reach the game; the
        // comparison is also false for NaN.
        if (playTime >= 0.0f) {
            game.PlayTime = playTime;
        } else {
            Note(log, "PlayTime", "negative");
        }
    }
    ReadInt(j, "Step", game.Step, log);
    ReadInt(j, "Score", game.Score, log);
    ReadInt(j, "RerollCount", game.RerollCount, log);
    ReadBool(j, "isWin", game.isWin, log);
    ReadBool(j, "isDone", game.isDone, log);
    if (const Json* desk = Find(j, "deskData")) {
        if (desk->is_object()) {
            from_json(*desk, game.deskData);
        } else {
            Note(log, "deskData", "wrong type");
        }
    }
    ReadBool(j, "isPlaying", game.isPlaying, log);
    ReadEnum(j, "ModeStates", game.ModeStates, 0, 3, log);
    ReadLong(j, "DayPlaying", game.DayPlaying, log);
    ReadString(j, "currentDeskPath", game.currentDeskPath, log);
    ReadBool(j, "isAutoPlay", game.isAutoPlay, log);
    ReadBool(j, "isReplay", game.isReplay, log);
    if (const Json* history = Find(j, "deskDatahistory")) {
        if (history->is_array()) {
            std::vector<DeskDatahistory> records;
            records.reserve(std::min(history->size(), CurrentGameState::MaxHistory));
            // Only the newest records fit; the oldest are the ones the cap drops anyway.
            const std::size_t skip = history->size() > CurrentGameState::MaxHistory
                                         ? history->size() - CurrentGameState::MaxHistory
                                         : 0;
            if (skip > 0) Note(log, "deskDatahistory", "more than 300 records, oldest dropped");
            JsonReadScope scope(log, "deskDatahistory");
            // With 305 records `skip` is 5 and positions 5 to 304 are read, which gives 300. Going
            // upwards from `skip` keeps the order of the file.
            for (std::size_t i = skip; i < history->size(); ++i) {
                const Json& element = (*history)[i];
                DeskDatahistory record;
                if (element.is_object()) {
                    FromJson(element, record, log);
                } else {
                    Note(log, std::to_string(i), "wrong type");
                }
                // An element of the wrong type still adds a record with default values, so the
                // ones around it keep their places in the history.
                records.push_back(std::move(record));
            }
            game.deskDatahistory = std::move(records);
        } else {
            Note(log, "deskDatahistory", "wrong type");
        }
    }
    ReadInt(j, "UndoCount", game.UndoCount, log);
    ReadInt(j, "HintCount", game.HintCount, log);
    ReadIntInRange(j, "specialMap", game.specialMap, -1, 1, log);
}
