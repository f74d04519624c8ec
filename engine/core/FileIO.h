#pragma once
// Whole-file reads and crash-safe writes. Plain C++ (no SDL) so the saved-file code and the
// solver tool can share it.
#include "engine/core/FileOps.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FileIO {
public:
    // The file's bytes, or nullopt when it does not exist, cannot be read or is larger than
    // `maxBytes` (logged). Structured files go through BoundedReader.
    static constexpr std::uintmax_t DefaultMaxBytes = 64u * 1024u * 1024u;
    static std::optional<std::string> ReadText(const std::filesystem::path& path,
                                               std::uintmax_t maxBytes = DefaultMaxBytes);

    // Writes `contents` to `path` (created or truncated) and flushes it to the disk; no rename.
    // Returns false (and logs) on any failure, with the half-written file removed.
    static bool WriteDurable(const std::filesystem::path& path, std::string_view contents,
                             FileOps& ops = FileOps::System());

    // Writes to "<path>.tmp" in the same folder, flushes it to disk, renames it over `path` and
    // syncs the folder, so a crash or a power loss at any moment leaves either the old file or
    // the new one, never half of one. Returns false (and logs) on any failure; the old file is
    // then untouched.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view contents,
                            FileOps& ops = FileOps::System());

    // Moves an unreadable file aside as "<path>.corrupt-<UTC time>" and logs it, so that a fresh
    // file can take its place without destroying the evidence. Copies are never overwritten;
    // only the newest `keep` of that file stay.
    static constexpr int KeptCorruptCopies = 3;
    static bool KeepAsideCorrupt(const std::filesystem::path& path, std::string_view reason,
                                 int keep = KeptCorruptCopies);
    // The kept-aside copies of `path`, oldest first.
    static std::vector<std::filesystem::path> CorruptCopies(const std::filesystem::path& path);
};

} // namespace eng
