/*
 * Converts an undo record to and from JSON under the same key names in both directions. Reading
 * works field by field on the record passed in, so a desk or position that is absent or not an
 * object leaves the current value, and the rest is still read.
 */
#include "rules/DeskDatahistory.h"

#include "rules/RulesJson.h"

using namespace RecordJson;

Json ToJson(const DeskDatahistory& record) {
    Json j = Json::object();
    j["deskData"] = record.deskData;
    j["score"] = record.score;
    j["rerollCount"] = record.rerollCount;
    j["CardID"] = record.CardID;
    j["ParentID"] = record.ParentID;
    j["LastPos"] = ToJson(record.LastPos);
    // Stored as a number, so changing the order of cardStatus would change the meaning of records
    // already written.
    j["ParentStatus"] = static_cast<std::int32_t>(record.ParentStatus);
    return j;
}

void FromJson(const Json& j, DeskDatahistory& record, JsonReadLog* log) {
    if (const Json* desk = Find(j, "deskData")) {
        if (desk->is_object()) {
            from_json(*desk, record.deskData);
        } else {
            Note(log, "deskData", "wrong type");
        }
    }
    ReadInt(j, "score", record.score, log);
    ReadInt(j, "rerollCount", record.rerollCount, log);
    ReadIntInRange(j, "CardID", record.CardID, -1, 51, log);
    ReadIntInRange(j, "ParentID", record.ParentID, -1, 51, log);
    if (const Json* pos = Find(j, "LastPos")) {
        if (pos->is_object()) {
            // The scope lasts for the nested read only, so later notes are not logged under
            // LastPos.
            JsonReadScope scope(log, "LastPos");
            FromJson(*pos, record.LastPos, log);
        } else {
            Note(log, "LastPos", "wrong type");
        }
    }
    ReadEnum(j, "ParentStatus", record.ParentStatus, 0, 5, log);
}
