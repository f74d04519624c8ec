/*
 * Moves JSON between text, files and memory: both readers share one set of data-file limits and
 * turn a failed read into nullopt, while writing hands compact text to an atomic write.
 */
#include "engine/core/Json.h"

#include "engine/core/BoundedReader.h"
#include "engine/core/FileIO.h"

namespace eng {

std::optional<ordered_json> Json::Parse(std::string_view text) {
    auto parsed = BoundedReader::ParseJson(text, ReadLimits::DataFile());
    if (!parsed) return std::nullopt;
    return std::move(parsed.value);
}

std::optional<ordered_json> Json::ReadFile(const std::filesystem::path& path, std::string* error) {
    auto parsed = BoundedReader::ReadJson(path, ReadLimits::DataFile());
    if (!parsed) {
        // A missing file gets a fixed text; other failures pass on the reader's own message.
        if (error) *error = parsed.state == BoundedReader::FileState::Missing ? "cannot be read" : parsed.error;
        return std::nullopt;
    }
    return std::move(parsed.value);
}

bool Json::WriteFile(const std::filesystem::path& path, const ordered_json& value) {
    return FileIO::WriteAtomic(path, value.dump());
}

} // namespace eng
