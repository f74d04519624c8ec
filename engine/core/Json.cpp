#include "engine/core/Json.h"

#include "engine/core/FileIO.h"

namespace eng {

std::optional<ordered_json> Json::Parse(std::string_view text) {
    ordered_json value = ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::optional<ordered_json> Json::ReadFile(const std::filesystem::path& path, std::string* error) {
    auto text = FileIO::ReadText(path);
    if (!text) {
        if (error) *error = "cannot be read";
        return std::nullopt;
    }
    auto value = Parse(*text);
    if (!value && error) *error = "not valid JSON";
    return value;
}

bool Json::WriteFile(const std::filesystem::path& path, const ordered_json& value) {
    return FileIO::WriteAtomic(path, value.dump());
}

} // namespace eng
