#include "rules/RecordJson.h"

#include "rules/JsonInteger.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace RecordJson {

void JsonReadLog::Note(std::string_view key, std::string_view what) {
    ++m_count;
    if (m_messages.size() >= MaxKept) return;
    std::string message;
    for (const std::string& part : m_path) {
        message += part;
        message += '.';
    }
    message += key;
    message += ": ";
    message += what;
    m_messages.push_back(std::move(message));
}

std::string JsonReadLog::Summary() const {
    std::string text;
    for (const std::string& m : m_messages) {
        if (!text.empty()) text += "; ";
        text += m;
    }
    if (m_count > m_messages.size()) text += " (+" + std::to_string(m_count - m_messages.size()) + " more)";
    return text;
}

void JsonReadLog::Push(std::string_view key) { m_path.emplace_back(key); }

void JsonReadLog::Pop() {
    if (!m_path.empty()) m_path.pop_back();
}

const Json* Find(const Json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    const auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

bool AsInt(const Json& v, std::int32_t& out) { return RulesJson::ReadIntegerValue(v, out); }
bool AsLong(const Json& v, std::int64_t& out) { return RulesJson::ReadIntegerValue(v, out); }

bool AsFloat(const Json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

bool AsBool(const Json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool AsString(const Json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

namespace {

template <typename T, typename Convert>
bool ReadKey(const Json& j, std::string_view key, T& out, JsonReadLog* log, Convert convert) {
    const Json* v = Find(j, key);
    if (!v) return true;
    T value = out;
    if (!convert(*v, value)) {
        Note(log, key, "wrong type");
        return false;
    }
    out = value;
    return true;
}

} // namespace

bool ReadInt(const Json& j, std::string_view key, std::int32_t& out, JsonReadLog* log) {
    return ReadKey(j, key, out, log, AsInt);
}

bool ReadIntInRange(const Json& j, std::string_view key, std::int32_t& out, std::int32_t min, std::int32_t max,
                    JsonReadLog* log) {
    const Json* v = Find(j, key);
    if (!v) return true;
    std::int32_t value = out;
    if (!AsInt(*v, value)) {
        Note(log, key, "wrong type");
        return false;
    }
    if (value < min || value > max) {
        Note(log, key, "out of range");
        return false;
    }
    out = value;
    return true;
}

bool ReadLong(const Json& j, std::string_view key, std::int64_t& out, JsonReadLog* log) {
    return ReadKey(j, key, out, log, AsLong);
}

bool ReadFloat(const Json& j, std::string_view key, float& out, JsonReadLog* log) {
    return ReadKey(j, key, out, log, AsFloat);
}

bool ReadBool(const Json& j, std::string_view key, bool& out, JsonReadLog* log) {
    return ReadKey(j, key, out, log, AsBool);
}

bool ReadString(const Json& j, std::string_view key, std::string& out, JsonReadLog* log) {
    return ReadKey(j, key, out, log, AsString);
}

bool ReadIntList(const Json& j, std::string_view key, std::vector<std::int32_t>& out, JsonReadLog* log) {
    const Json* v = Find(j, key);
    if (!v) return true;
    if (!v->is_array()) {
        Note(log, key, "wrong type");
        return false;
    }
    std::vector<std::int32_t> list;
    list.reserve(v->size());
    bool allGood = true;
    for (const Json& element : *v) {
        std::int32_t value = 0;
        if (AsInt(element, value)) {
            list.push_back(value);
        } else {
            allGood = false;
        }
    }
    if (!allGood) Note(log, key, "element of wrong type skipped");
    out = std::move(list);
    return allGood;
}

Json FloatJson(float value) {
    if (!std::isfinite(value)) return 0;
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double asDouble = static_cast<double>(value);
    if (ec == std::errc()) std::from_chars(buffer, end, asDouble);
    // Integral values stay integers in the text ("12", not "12.0").
    if (asDouble == std::floor(asDouble) && std::fabs(asDouble) < 9.0e15) return static_cast<std::int64_t>(asDouble);
    return asDouble;
}

} // namespace RecordJson
