#pragma once
// The lenient-reading vocabulary of the saved records: the log of dropped values and the
// conversions of one JSON value. Records read through their field lists (RecordFields.h).
//
// A saved record is laid over a record that already holds its initial (or current) values: a key
// that is present with a usable value replaces the field, a key that is missing leaves it, a key the
// record does not know is ignored. A key that is present but unusable (wrong type, out of range)
// also leaves the field and is noted in a `JsonReadLog`, so that the caller can log what was dropped.
// Writing uses nlohmann::ordered_json so keys keep the declared order; `dump()` gives compact text.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace RecordJson {

using Json = nlohmann::ordered_json;

// Collects the keys whose values were dropped while reading. Keeps only the first few
// messages (a hostile file can hold millions of bad values) but counts all of them.
class JsonReadLog {
public:
    static constexpr std::size_t MaxKept = 16;

    void Note(std::string_view key, std::string_view what);
    std::size_t Count() const { return m_count; }
    const std::vector<std::string>& Messages() const { return m_messages; }
    // "a: wrong type; b.c: out of range (+3 more)"
    std::string Summary() const;

    // Nested records report their keys under the parent's key ("Draw1.GamesWon").
    void Push(std::string_view key);
    void Pop();

private:
    std::vector<std::string> m_messages;
    std::vector<std::string> m_path;
    std::size_t m_count = 0;
};

// RAII scope for JsonReadLog::Push/Pop that tolerates a null log.
class JsonReadScope {
public:
    JsonReadScope(JsonReadLog* log, std::string_view key) : m_log(log) {
        if (m_log) m_log->Push(key);
    }
    ~JsonReadScope() {
        if (m_log) m_log->Pop();
    }
    JsonReadScope(const JsonReadScope&) = delete;
    JsonReadScope& operator=(const JsonReadScope&) = delete;

private:
    JsonReadLog* m_log;
};

inline void Note(JsonReadLog* log, std::string_view key, std::string_view what) {
    if (log) log->Note(key, what);
}

// The value of `key` when `j` is an object holding it, else null.
const Json* Find(const Json& j, std::string_view key);

// Conversions of one JSON value; false (and `out` unchanged) when the value does not fit.
// Integers accept integral numbers in range (3 and 3.0), floats any finite number in range.
bool AsInt(const Json& v, std::int32_t& out);
bool AsLong(const Json& v, std::int64_t& out);
bool AsFloat(const Json& v, float& out);
bool AsBool(const Json& v, bool& out);
bool AsString(const Json& v, std::string& out);

// Overlay one key of object `j` onto `out`. Missing key: no change, true. Unusable value:
// no change, noted, false. (Records read through their field lists, RecordFields.h.)
bool ReadInt(const Json& j, std::string_view key, std::int32_t& out, JsonReadLog* log);

// A float as the JSON number of its shortest round-trip text, so 0.1f is written "0.1" and not
// "0.10000000149011612". Non-finite values are written as 0 (JSON has no NaN).
Json FloatJson(float value);

} // namespace RecordJson
