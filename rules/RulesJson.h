#pragma once
// JSON forms of the rule records: objects keyed by field name in declared order, compact.
// Reading is lenient: a missing key or a value of the wrong type keeps the record's current
// value, unknown keys are ignored, and nothing throws on bad shapes.
#include "rules/CardData.h"
#include "rules/JsonInteger.h"
#include "rules/CardDataList.h"
#include "rules/ChallengeCardInfo.h"
#include "rules/DeskData.h"
#include "rules/MoveData.h"
#include "rules/intList.h"
#include "rules/stringList.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace RulesJson {

// Reads an int32 from a JSON value when it is an integral number in range.
template <class J>
bool ReadIntValue(const J& v, std::int32_t& out) {
    return ReadIntegerValue(v, out);
}

// Reads an int32 from j[key] when it is present and an integral number in range.
template <class J>
bool ReadInt(const J& j, const char* key, std::int32_t& out) {
    if (!j.is_object()) return false;
    auto it = j.find(key);
    if (it == j.end()) return false;
    return ReadIntValue(*it, out);
}

template <class J>
bool ReadBool(const J& j, const char* key, bool& out) {
    if (!j.is_object()) return false;
    auto it = j.find(key);
    if (it == j.end() || !it->is_boolean()) return false;
    out = it->template get<bool>();
    return true;
}

// Reads a cardStatus (0-5) from j[key]; other values keep the current one.
template <class J>
bool ReadStatus(const J& j, const char* key, cardStatus& out) {
    std::int32_t v = 0;
    if (!ReadInt(j, key, v) || v < 0 || v > 5) return false;
    out = static_cast<cardStatus>(v);
    return true;
}

// Replaces `out` with the array at j[key]; each element is read leniently into a fresh record.
template <class T, class J>
bool ReadList(const J& j, const char* key, std::vector<T>& out) {
    if (!j.is_object()) return false;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return false;
    std::vector<T> list;
    list.reserve(it->size());
    for (const auto& e : *it) {
        T t{};
        from_json(e, t);
        list.push_back(std::move(t));
    }
    out = std::move(list);
    return true;
}

template <class J>
bool ReadIntList(const J& j, const char* key, std::vector<std::int32_t>& out) {
    if (!j.is_object()) return false;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return false;
    std::vector<std::int32_t> list;
    list.reserve(it->size());
    for (const auto& e : *it) {
        std::int32_t v = 0;
        if (!ReadIntValue(e, v)) return false; // a list with a non-integer is refused whole
        list.push_back(v);
    }
    out = std::move(list);
    return true;
}

} // namespace RulesJson

namespace Merolk::Solitaire::Gameplay::Cards::CardInfo {

template <class J>
void to_json(J& j, const CardData& c) {
    j = J::object();
    j["ID"] = c.ID;
    j["status"] = static_cast<std::int32_t>(c.status);
    j["LocationCode"] = c.LocationCode;
    j["index"] = c.index;
}

template <class J>
void from_json(const J& j, CardData& c) {
    RulesJson::ReadInt(j, "ID", c.ID);
    RulesJson::ReadStatus(j, "status", c.status);
    RulesJson::ReadInt(j, "LocationCode", c.LocationCode);
    RulesJson::ReadInt(j, "index", c.index);
}

} // namespace Merolk::Solitaire::Gameplay::Cards::CardInfo

template <class J>
void to_json(J& j, const CardDataList& l) {
    j = J::object();
    j["_list"] = l._list;
}

template <class J>
void from_json(const J& j, CardDataList& l) {
    RulesJson::ReadList(j, "_list", l._list);
}

template <class J>
void to_json(J& j, const DeskData& d) {
    j = J::object();
    j["Piles"] = d.Piles;
    j["Waste"] = d.Waste;
    j["Foundations"] = d.Foundations;
    j["Stock"] = d.Stock;
}

template <class J>
void from_json(const J& j, DeskData& d) {
    RulesJson::ReadList(j, "Piles", d.Piles);
    RulesJson::ReadList(j, "Waste", d.Waste);
    RulesJson::ReadList(j, "Foundations", d.Foundations);
    RulesJson::ReadList(j, "Stock", d.Stock);
}

template <class J>
void to_json(J& j, const MoveData& m) {
    j = J::object();
    j["from"] = m.from;
    j["to"] = m.to;
}

template <class J>
void from_json(const J& j, MoveData& m) {
    if (!j.is_object()) return;
    if (auto it = j.find("from"); it != j.end()) from_json(*it, m.from);
    if (auto it = j.find("to"); it != j.end()) from_json(*it, m.to);
}

template <class J>
void to_json(J& j, const MoveDataList& m) {
    j = J::object();
    j["_list"] = m._list;
    j["SplitChoice"] = m.SplitChoice;
}

template <class J>
void from_json(const J& j, MoveDataList& m) {
    RulesJson::ReadList(j, "_list", m._list);
    RulesJson::ReadInt(j, "SplitChoice", m.SplitChoice);
}

template <class J>
void to_json(J& j, const intList& l) {
    j = J::object();
    j["list"] = l.list;
}

template <class J>
void from_json(const J& j, intList& l) {
    RulesJson::ReadIntList(j, "list", l.list);
}

template <class J>
void to_json(J& j, const stringList& l) {
    j = J::object();
    j["list"] = l.list;
}

template <class J>
void from_json(const J& j, stringList& l) {
    if (!j.is_object()) return;
    auto it = j.find("list");
    if (it == j.end() || !it->is_array()) return;
    std::vector<std::string> list;
    for (const auto& e : *it) {
        if (!e.is_string()) return; // a list with a non-string is refused whole
        list.push_back(e.template get<std::string>());
    }
    l.list = std::move(list);
}

template <class J>
void to_json(J& j, const ChallengeCardInfo& c) {
    j = J::object();
    j["onlyShowId"] = c.onlyShowId;
    j["onlyTopId"] = c.onlyTopId;
}

template <class J>
void from_json(const J& j, ChallengeCardInfo& c) {
    RulesJson::ReadIntList(j, "onlyShowId", c.onlyShowId);
    RulesJson::ReadIntList(j, "onlyTopId", c.onlyTopId);
}

namespace RulesJson {

// Compact text with keys in declared order.
template <class T>
std::string ToText(const T& record) {
    nlohmann::ordered_json j = record;
    return j.dump();
}

// Parses `text` and reads it leniently into `record` (which keeps what the text lacks).
// Returns false, with a reason in `error`, when the text is not JSON or not an object.
template <class T>
bool FromText(std::string_view text, T& record, std::string* error = nullptr) {
    auto j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    from_json(j, record);
    return true;
}

} // namespace RulesJson
