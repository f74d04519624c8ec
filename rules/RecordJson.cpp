/*
 * Does the value-level work of lenient reading: finds a key, converts its value only when type and
 * range fit, and records what was dropped. The log keeps a path of enclosing keys, pushed and
 * popped around nested reads, and puts it before each message.
 */
#include "rules/RecordJson.h"

#include "engine/core/FloatChars.h"
#include "engine/core/JsonInteger.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace RecordJson {

void JsonReadLog::Note(std::string_view key, std::string_view what) {
    // Counted before the cap is tested, so Summary can tell how many were left out: 19 notes keep
    // 16 messages and end in " (+3 more)".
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
    // The pointer leads into j, so it holds only while j lives and is not changed.
    return it == j.end() ? nullptr : &*it;
}

bool AsInt(const Json& v, std::int32_t& out) { return eng::ReadIntegerValue(v, out); }
bool AsLong(const Json& v, std::int64_t& out) { return eng::ReadIntegerValue(v, out); }

bool AsFloat(const Json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // Tested before the cast, since a double beyond float's range, such as 1e39, has no defined
    // conversion.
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

bool ReadInt(const Json& j, std::string_view key, std::int32_t& out, JsonReadLog* log) {
    const Json* v = Find(j, key);
    if (!v) return true;
    if (!AsInt(*v, out)) {
        Note(log, key, "wrong type");
        return false;
    }
    return true;
}

Json FloatJson(float value) {
    if (!std::isfinite(value)) return 0;
    const double asDouble = eng::ShortestFloatAsDouble(value);
    // Integral values stay integers in the text ("12", not "12.0").
    if (asDouble == std::floor(asDouble) && std::fabs(asDouble) < 9.0e15) return static_cast<std::int64_t>(asDouble);
    // Fractions such as 0.5 end here, as do whole values from 9.0e15 up; below that limit the cast
    // to a 64-bit integer is exact.
    return asDouble;
}

} // namespace RecordJson
