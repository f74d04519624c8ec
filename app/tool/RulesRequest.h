#pragma once
// The request readers of the rules console (`solitaire-tool rules`), shared by the desk ops
// (RulesCommands.cpp) and the progression ops (ProgressionOps.cpp). A field that is missing or
// of the wrong kind throws RequestError, whose text becomes the line's {"error": ...} answer.
#include "rules/RulesJson.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace tool::rules {

using Json = nlohmann::ordered_json;
using Handler = std::function<Json(const Json&)>;
using Handlers = std::map<std::string, Handler, std::less<>>;

struct RequestError {
    std::string message;
};

inline const Json& Field(const Json& request, const char* key) {
    const auto it = request.find(key);
    if (it == request.end()) throw RequestError{std::string("missing field \"") + key + "\""};
    return *it;
}

inline bool Bool(const Json& request, const char* key, std::optional<bool> fallback = std::nullopt) {
    const auto it = request.find(key);
    if (it == request.end()) {
        if (fallback) return *fallback;
        throw RequestError{std::string("missing field \"") + key + "\""};
    }
    if (!it->is_boolean()) throw RequestError{std::string("field \"") + key + "\" is not true or false"};
    return it->get<bool>();
}

inline int Int(const Json& request, const char* key, std::optional<int> fallback = std::nullopt) {
    const auto it = request.find(key);
    if (it == request.end()) {
        if (fallback) return *fallback;
        throw RequestError{std::string("missing field \"") + key + "\""};
    }
    std::int32_t value = 0;
    if (!RulesJson::ReadIntValue(*it, value))
        throw RequestError{std::string("field \"") + key + "\" is not a 32-bit integer"};
    return value;
}

// The progression ops (end of a game, levels, deal choice, daily days), added to `handlers`.
void AddProgressionOps(Handlers& handlers);

} // namespace tool::rules
