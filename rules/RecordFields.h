#pragma once
// One field list per saved record drives its writing, its lenient reading and the check of its
// values, so a field is added in one line and can never be written but not read.
//
// A record lists its fields once, in file order, with the bounds of what the game can produce
// (FieldBounds.h):
//
//     template <class Self, class Visitor>
//     static void Fields(Self& self, Visitor& v) {
//         v("GamesPlayed", self.GamesPlayed, RecordJson::Count);
//         v("HighScore", self.HighScore);
//         v("setting", self.setting);  // a nested record with its own field list
//     }
//     // Optional: rules across fields, run after every read (log may be null).
//     static void Check(DrawStat& self, RecordJson::JsonReadLog* log);
//
// Field types: bool, 32/64-bit integers, enumerations (stored as their integer), float, string,
// lists of those, nested records and lists of records. What the record gets:
// - RecordJson::AppendText / ToText: compact JSON, keys in list order (the file form);
// - RecordJson::ToJson: the same as a JSON tree;
// - RecordJson::Read: the lenient overlay. A missing key keeps the field, an unknown key is
//   ignored, a value of the wrong type or outside its bounds keeps the field and is noted in the
//   log; then the record's Check runs.
#include "rules/FieldBounds.h"
#include "rules/RecordJson.h"

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace RecordJson {

namespace detail {

struct AnyVisitor {
    template <class... A>
    void operator()(A&&...) {}
};

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};

struct NoBounds {};

} // namespace detail

// A type with a field list.
template <class R>
concept Record = requires(R& r, detail::AnyVisitor& v) { R::Fields(r, v); };

template <class R>
concept CheckedRecord = Record<R> && requires(R& r, JsonReadLog* log) { R::Check(r, log); };

// ---- Writing ----

class TextWriter {
public:
    explicit TextWriter(std::string& out) : m_out(out) {}

    template <Record R>
    void WriteRecord(const R& record) {
        m_out += '{';
        const bool outer = std::exchange(m_first, true);
        R::Fields(record, *this);
        m_first = outer;
        m_out += '}';
    }

    template <class T, class B = detail::NoBounds>
    void operator()(std::string_view key, const T& field, const B& = {}) {
        if (!m_first) m_out += ',';
        m_first = false;
        m_out += '"';
        m_out += key;  // our own identifiers: nothing to escape
        m_out += "\":";
        Value(field);
    }

private:
    void Int(std::int64_t value) {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        m_out.append(buffer, result.ptr);
    }

    template <class T>
    void Value(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            m_out += v ? "true" : "false";
        } else if constexpr (std::is_enum_v<T>) {
            Int(static_cast<std::int64_t>(v));
        } else if constexpr (std::is_integral_v<T>) {
            Int(static_cast<std::int64_t>(v));
        } else if constexpr (std::is_floating_point_v<T>) {
            m_out += FloatJson(static_cast<float>(v)).dump();
        } else if constexpr (std::is_same_v<T, std::string>) {
            // Bad UTF-8 is replaced rather than thrown: a save never fails on a stray byte.
            m_out += Json(v).dump(-1, ' ', false, Json::error_handler_t::replace);
        } else if constexpr (detail::IsVector<T>::value) {
            m_out += '[';
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i > 0) m_out += ',';
                Value(v[i]);
            }
            m_out += ']';
        } else {
            static_assert(Record<T>, "a field must be a number, bool, string, list or record");
            WriteRecord(v);
        }
    }

    std::string& m_out;
    bool m_first = true;
};

template <Record R>
void AppendText(std::string& out, const R& record) {
    TextWriter(out).WriteRecord(record);
}

template <Record R>
std::string ToText(const R& record) {
    std::string out;
    AppendText(out, record);
    return out;
}

class TreeWriter {
public:
    template <Record R>
    static Json Build(const R& record) {
        TreeWriter writer;
        R::Fields(record, writer);
        return std::move(writer.m_object);
    }

    template <class T, class B = detail::NoBounds>
    void operator()(std::string_view key, const T& field, const B& = {}) {
        m_object.emplace(std::string(key), Value(field));
    }

private:
    template <class T>
    static Json Value(const T& v) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
            return Json(v);
        } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
            return Json(static_cast<std::int64_t>(v));
        } else if constexpr (std::is_floating_point_v<T>) {
            return FloatJson(static_cast<float>(v));
        } else if constexpr (detail::IsVector<T>::value) {
            Json list = Json::array();
            for (const auto& item : v) list.push_back(Value(item));
            return list;
        } else {
            static_assert(Record<T>, "a field must be a number, bool, string, list or record");
            return Build(v);
        }
    }

    Json m_object = Json::object();
};

template <Record R>
Json ToJson(const R& record) {
    return TreeWriter::Build(record);
}

// ---- Reading ----

template <Record R>
void Read(const Json& j, R& record, JsonReadLog* log = nullptr);

class FieldReader {
public:
    FieldReader(const Json& object, JsonReadLog* log) : m_object(object), m_log(log) {}

    template <class T, class B = detail::NoBounds>
    void operator()(std::string_view key, T& field, const B& bounds = {}) {
        const Json* v = Find(m_object, key);
        if (v) ReadField(key, *v, field, bounds);
    }

private:
    template <class B>
    static Range IntBounds(const B& bounds) {
        if constexpr (std::is_same_v<B, Range>) return bounds;
        else if constexpr (std::is_same_v<B, ListBounds>) return bounds.element;
        else return AnyInt;
    }

    template <class B>
    static std::size_t MaxCount(const B& bounds) {
        if constexpr (std::is_same_v<B, ListBounds>) return bounds.maxCount;
        else return ListBounds{}.maxCount;
    }

    // One scalar: true when `v` fits the type and the bounds.
    template <class T>
    static bool Scalar(const Json& v, T& out, Range range, FloatRange floats) {
        if constexpr (std::is_same_v<T, bool>) {
            return AsBool(v, out);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return AsString(v, out);
        } else if constexpr (std::is_floating_point_v<T>) {
            float f = 0.0f;
            if (!AsFloat(v, f) || f < floats.min || f > floats.max) return false;
            out = static_cast<T>(f);
            return true;
        } else {
            std::int64_t n = 0;
            if (!AsLong(v, n) || n < range.min || n > range.max) return false;
            using Stored = std::conditional_t<std::is_enum_v<T>, std::int32_t, T>;
            if constexpr (!std::is_same_v<Stored, std::int64_t>) {
                if (n < std::numeric_limits<Stored>::min() || n > std::numeric_limits<Stored>::max()) return false;
            }
            out = static_cast<T>(n);
            return true;
        }
    }

    template <class T, class B>
    void ReadField(std::string_view key, const Json& v, T& field, const B& bounds) {
        if constexpr (detail::IsVector<T>::value) {
            ReadList(key, v, field, bounds);
        } else if constexpr (Record<T>) {
            if (!v.is_object()) return Note(m_log, key, "wrong type");
            JsonReadScope scope(m_log, key);
            Read(v, field, m_log);
        } else {
            FloatRange floats = AnyFloat;
            if constexpr (std::is_same_v<B, FloatRange>) floats = bounds;
            T value = field;
            if (Scalar(v, value, IntBounds(bounds), floats)) {
                field = std::move(value);
            } else {
                T probe{};
                Note(m_log, key, Scalar(v, probe, AnyInt, AnyFloat) ? "out of range" : "wrong type");
            }
        }
    }

    template <class T, class B>
    void ReadList(std::string_view key, const Json& v, std::vector<T>& field, const B& bounds) {
        if (!v.is_array()) return Note(m_log, key, "wrong type");
        const std::size_t maxCount = MaxCount(bounds);
        std::vector<T> list;
        if constexpr (Record<T>) {
            // The newest records are the last: a cap drops the oldest.
            const std::size_t skip = v.size() > maxCount ? v.size() - maxCount : 0;
            if (skip > 0) Note(m_log, key, "too many entries, oldest dropped");
            list.reserve(v.size() - skip);
            JsonReadScope scope(m_log, key);
            for (std::size_t i = skip; i < v.size(); ++i) {
                T record{};
                if (v[i].is_object()) {
                    Read(v[i], record, m_log);
                } else {
                    Note(m_log, std::to_string(i), "wrong type");
                }
                list.push_back(std::move(record));
            }
        } else {
            const std::size_t count = std::min(v.size(), maxCount);
            if (count < v.size()) Note(m_log, key, "too many entries, cut");
            list.reserve(count);
            bool bad = false;
            for (std::size_t i = 0; i < count; ++i) {
                T item{};
                if (!Scalar(v[i], item, IntBounds(bounds), AnyFloat)) {
                    bad = true;
                    if constexpr (!std::is_enum_v<T>) continue;
                    item = T{};
                }
                list.push_back(std::move(item));
            }
            if (bad) Note(m_log, key, std::is_enum_v<T> ? "bad entry read as 0" : "bad entry skipped");
        }
        field = std::move(list);
    }

    const Json& m_object;
    JsonReadLog* m_log;
};

template <Record R>
void Read(const Json& j, R& record, JsonReadLog* log) {
    FieldReader reader(j, log);
    R::Fields(record, reader);
    if constexpr (CheckedRecord<R>) R::Check(record, log);
}

// For Check functions: puts a field back to `value` and notes why.
template <class T>
void Reset(JsonReadLog* log, std::string_view key, T& field, T value, std::string_view why) {
    field = std::move(value);
    Note(log, key, why);
}

} // namespace RecordJson

// The records' own names for the two directions, found by ordinary lookup from the game's code.
template <RecordJson::Record R>
RecordJson::Json ToJson(const R& record) {
    return RecordJson::ToJson(record);
}
template <RecordJson::Record R>
void FromJson(const RecordJson::Json& j, R& record, RecordJson::JsonReadLog* log = nullptr) {
    RecordJson::Read(j, record, log);
}
