#pragma once
// The one reader of every file the game takes from outside (saved files, deal files, the
// localization table, remote and service configuration, preferences): bounded in size, and for
// JSON in nesting depth, element counts, string lengths and the memory of the parsed tree, so a
// hostile file costs time and memory in proportion to its size and is refused with a reason
// instead of exhausting the phone.
//
// Plain C++ over the standard library and nlohmann (library `eng_json`): the rules core links it
// without linking the engine. It never logs; callers log the reason with what and where.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Limits far above any real file; a file past one of them is unreadable.
struct ReadLimits {
    std::uintmax_t maxBytes = 16u * 1024u * 1024u;
    std::size_t maxDepth = 64;                  // nested arrays and objects
    std::size_t maxElements = 2'000'000;        // values in the document (CSV: cells)
    std::size_t maxContainerSize = 200'000;     // members of one array or object (CSV: rows)
    std::size_t maxStringLength = 1024u * 1024u;  // one string or key (CSV: one cell)
    // The parsed tree may take at most this many times the text's size (plus a small floor).
    std::size_t memoryFactor = 8;

    // The two saved files: a full game (300 undo desks) is about a megabyte and 90,000 values.
    static ReadLimits SavedFile() { return {}; }
    // Small data files: a deal, a configuration, a table of texts.
    static ReadLimits DataFile() {
        ReadLimits l;
        l.maxBytes = 4u * 1024u * 1024u;
        l.maxElements = 200'000;
        l.maxContainerSize = 50'000;
        l.maxStringLength = 64u * 1024u;
        return l;
    }
};

class BoundedReader {
public:
    enum class FileState { Missing, Read, Unreadable };

    struct Text {
        FileState state = FileState::Missing;
        std::string text;   // the bytes, when Read
        std::string error;  // why, when Unreadable
    };

    struct Json {
        std::optional<nlohmann::ordered_json> value;
        std::string error;  // why, when there is no value
        FileState state = FileState::Read;  // of the file, for ReadJson
        explicit operator bool() const { return value.has_value(); }
    };

    // The whole file when it exists, is a regular file and is at most `limits.maxBytes` long.
    static Text ReadText(const std::filesystem::path& path, const ReadLimits& limits = {});

    // Strict JSON (one value, nothing after it) within the limits; the first limit passed stops
    // the parse at once.
    static Json ParseJson(std::string_view text, const ReadLimits& limits = {});

    // ReadText, then ParseJson.
    static Json ReadJson(const std::filesystem::path& path, const ReadLimits& limits = {});

    // In place of `json::parse(text, nullptr, false)`: the tree, or a discarded value (with the
    // reason in `error` when given). Converts to nlohmann::json as well.
    static nlohmann::ordered_json ParseOrDiscard(std::string_view text, const ReadLimits& limits = ReadLimits::DataFile(),
                                                 std::string* error = nullptr);
};

} // namespace eng
