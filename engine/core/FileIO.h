#pragma once
// Whole-file reads and crash-safe writes. Plain C++ (no SDL) so the saved-file code and the
// solver tool can share it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class FileIO {
public:
    // The file's bytes, or nullopt when it does not exist, cannot be read or is larger than
    // `maxBytes` (logged). Structured files go through BoundedReader.
    static constexpr std::uintmax_t DefaultMaxBytes = 64u * 1024u * 1024u;
    static std::optional<std::string> ReadText(const std::filesystem::path& path,
                                               std::uintmax_t maxBytes = DefaultMaxBytes);

    // Writes to "<path>.tmp" in the same folder, flushes it to disk and renames it over `path`,
    // so a crash at any moment leaves either the old file or the new one, never half of one.
    // Returns false (and logs) on any failure; the old file is then untouched.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view contents);

    // Moves an unreadable file aside as "<path>.corrupt" (replacing an older one) and logs it,
    // so that a fresh file can take its place without destroying the evidence.
    static bool KeepAsideCorrupt(const std::filesystem::path& path, std::string_view reason);
};

} // namespace eng
