#pragma once
// JSON helpers over nlohmann's ordered_json (records keep their declared key order, compact).
// Reading is lenient: a missing key keeps the field's current value, unknown keys are ignored,
// and a value of the wrong type or out of the field's range keeps the current value too
// (ReadField returns false then). Integers convert as the saved records' do (JsonInteger.h).
#include "engine/core/JsonInteger.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

using ordered_json = nlohmann::ordered_json;

class Json {
public:
    // nullopt (no exception) for text that is not JSON or passes the bounded reader's data-file
    // limits (BoundedReader).
    static std::optional<ordered_json> Parse(std::string_view text);
    static std::string ToText(const ordered_json& value) { return value.dump(); }
    // nullopt when missing or not JSON (the reason in `error` when given).
    static std::optional<ordered_json> ReadFile(const std::filesystem::path& path, std::string* error = nullptr);
    // Compact, written atomically.
    static bool WriteFile(const std::filesystem::path& path, const ordered_json& value);

    // Overwrites `field` with object[key] when present and of a fitting type.
    template <typename T>
    static bool ReadField(const ordered_json& object, std::string_view key, T& field) {
        if (!object.is_object()) return false;
        auto it = object.find(key);
        if (it == object.end()) return false;
        return ReadValue(*it, field);
    }

    template <typename T>
    static bool ReadValue(const ordered_json& v, T& field) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!v.is_boolean()) return false;
            field = v.get<bool>();
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> value{};
            if (!ReadIntegerValue(v, value)) return false;
            field = static_cast<T>(value);
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            // 3.0 reads as 3; 3.5 and numbers out of T's range do not.
            return ReadIntegerValue(v, field);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!v.is_number()) return false;
            field = v.get<T>();
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!v.is_string()) return false;
            field = v.get<std::string>();
            return true;
        } else if constexpr (IsVector<T>::value) {
            if (!v.is_array()) return false;
            T items;
            for (const auto& element : v) {
                typename T::value_type item{};
                if (!ReadValue(element, item)) return false; // all or nothing
                items.push_back(std::move(item));
            }
            field = std::move(items);
            return true;
        } else {
            try {
                field = v.get<T>();
                return true;
            } catch (const nlohmann::json::exception&) {
                return false;
            }
        }
    }

private:
    template <typename T>
    struct IsVector : std::false_type {};
    template <typename U, typename A>
    struct IsVector<std::vector<U, A>> : std::true_type {};
};

} // namespace eng
