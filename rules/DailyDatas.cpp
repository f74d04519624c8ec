#include "rules/DailyDatas.h"

#include <algorithm>

using namespace RecordJson;

void DailyDatas::FillDaySlots() {
    Draw1Statuses.resize(DaySlots, DayStatus::undone);
    Draw3Statuses.resize(DaySlots, DayStatus::undone);
}

void DailyDatas::ClearStatuses() {
    Draw1Statuses.clear();
    Draw3Statuses.clear();
}

namespace {

Json StatusesJson(const std::vector<DayStatus>& statuses) {
    Json list = Json::array();
    for (DayStatus s : statuses) list.push_back(static_cast<std::int32_t>(s));
    return list;
}

void ReadStatuses(const Json& j, std::string_view key, std::vector<DayStatus>& out, JsonReadLog* log) {
    const Json* v = Find(j, key);
    if (!v) return;
    if (!v->is_array()) {
        Note(log, key, "wrong type");
        return;
    }
    std::vector<DayStatus> list;
    list.reserve(std::min<std::size_t>(v->size(), DailyDatas::DaySlots));
    bool bad = false;
    for (const Json& element : *v) {
        if (list.size() == DailyDatas::DaySlots) {
            Note(log, key, "too many entries, cut");
            break;
        }
        std::int32_t value = 0;
        if (!AsInt(element, value) || (value != 0 && value != 1)) {
            bad = true;
            value = 0;
        }
        list.push_back(static_cast<DayStatus>(value));
    }
    if (bad) Note(log, key, "entry that is not 0 or 1 read as undone");
    out = std::move(list);
}

} // namespace

Json ToJson(const DailyDatas& data) {
    Json j = Json::object();
    j["CurrentYear"] = data.CurrentYear;
    j["Draw1Statuses"] = StatusesJson(data.Draw1Statuses);
    j["Draw3Statuses"] = StatusesJson(data.Draw3Statuses);
    return j;
}

void FromJson(const Json& j, DailyDatas& data, JsonReadLog* log) {
    ReadInt(j, "CurrentYear", data.CurrentYear, log);
    ReadStatuses(j, "Draw1Statuses", data.Draw1Statuses, log);
    ReadStatuses(j, "Draw3Statuses", data.Draw3Statuses, log);
}
