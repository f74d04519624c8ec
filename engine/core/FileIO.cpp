/*
 * Reads whole files through BoundedReader and replaces files by way of a flushed temporary one.
 * WriteAtomic builds on WriteDurable and adds the rename and the folder sync, both through the
 * given FileOps. KeepAsideCorrupt asks CorruptCopies twice, first to number the new copy and then
 * to prune old ones.
 */
#include "engine/core/FileIO.h"

#include "engine/core/BoundedReader.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <ctime>
#include <vector>

namespace eng {
namespace fs = std::filesystem;

std::optional<std::string> FileIO::ReadText(const fs::path& path, std::uintmax_t maxBytes) {
    ReadLimits limits;
    limits.maxBytes = maxBytes;
    BoundedReader::Text text = BoundedReader::ReadText(path, limits);
    if (text.state == BoundedReader::FileState::Read) return std::move(text.text);
    // A missing file gives nullopt in silence; only an unreadable one is logged.
    if (text.state == BoundedReader::FileState::Unreadable)
        Log::Warning("File '{}' not read: {}", path.string(), text.error);
    return std::nullopt;
}

bool FileIO::WriteDurable(const fs::path& path, std::string_view contents, FileOps& ops) {
    const int fd = ops.Open(path);
    if (fd < 0) {
        Log::Error("Cannot write '{}': {}", path.string(), std::strerror(errno));
        return false;
    }
    if (!ops.Write(fd, contents.data(), contents.size())) {
        // Logged before the clean-up, because Close and Remove may change errno.
        Log::Error("Cannot write '{}': {}", path.string(), std::strerror(errno));
        ops.Close(fd);
        ops.Remove(path);
        return false;
    }
    if (!ops.Sync(fd)) {
        Log::Error("Cannot flush '{}': {}", path.string(), std::strerror(errno));
        ops.Close(fd);
        ops.Remove(path);
        return false;
    }
    // Some file systems report a delayed write error only at close, so this too fails the write.
    // The handle is not closed a second time, as its number may already belong to another file.
    if (!ops.Close(fd)) {
        Log::Error("Cannot flush '{}': {}", path.string(), std::strerror(errno));
        ops.Remove(path);
        return false;
    }
    return true;
}

bool FileIO::WriteAtomic(const fs::path& path, std::string_view contents, FileOps& ops) {
    std::error_code ec;
    // The error is dropped here: if the folder is still absent, opening the temporary file fails
    // and is logged.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    const fs::path temp = fs::path(path.string() + ".tmp");
    // The contents must be on disk before the rename; otherwise a power loss could leave the final
    // name on an incomplete file.
    if (!WriteDurable(temp, contents, ops)) return false;
    if (!ops.Rename(temp, path)) {
        Log::Error("Cannot replace '{}': {}", path.string(), std::strerror(errno));
        ops.Remove(temp);
        return false;
    }
    // Without this a power loss shortly after the rename can bring the old file back.
    if (!ops.SyncFolder(path.parent_path()))
        Log::Warning("Cannot sync the folder of '{}': {}", path.string(), std::strerror(errno));
    // A failed folder sync still counts as success, since the new contents already stand under the
    // final name.
    return true;
}

bool FileIO::KeepAsideCorrupt(const fs::path& path, std::string_view reason, int keep) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    // "<name>.corrupt-<time>-<n>": copies of one second get a rising number, so the names sort
    // by age and none is ever overwritten.
    const std::string stamped = path.filename().string() + ".corrupt-" + stamp + "-";
    int number = 1;
    // With "-001" and "-002" already there for this second, `number` ends at 3. Taking the highest
    // number instead of the count stays right when pruning has removed the lower ones.
    for (const fs::path& copy : CorruptCopies(path)) {
        const std::string name = copy.filename().string();
        if (name.rfind(stamped, 0) == 0) number = std::max(number, std::atoi(name.c_str() + stamped.size()) + 1);
    }
    char suffix[16];
    // Zero padding makes text order match number order: "010" sorts after "002", where "10" would
    // sort before "2".
    std::snprintf(suffix, sizeof suffix, "%03d", number);
    const fs::path aside = path.parent_path() / (stamped + suffix);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("Unreadable file '{}' ({}); could not keep it aside: {}", path.string(), reason, ec.message());
        return false;
    }
    Log::Warning("Unreadable file '{}' ({}); kept aside as '{}'", path.string(), reason, aside.string());

    // Only the newest copies stay.
    const std::vector<fs::path> copies = CorruptCopies(path);
    // The list is oldest first: with 5 copies and `keep` 3, only indexes 0 and 1 pass the test.
    // The sum avoids the unsigned wrap that size minus `keep` would give with fewer copies.
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < copies.size(); ++i) {
        fs::remove_all(copies[i], ec);
        Log::Info("Removed the old kept-aside copy '{}'", copies[i].string());
    }
    return true;
}

std::vector<fs::path> FileIO::CorruptCopies(const fs::path& path) {
    const std::string prefix = path.filename().string() + ".corrupt-";
    std::vector<fs::path> copies;
    std::error_code ec;
    // A bare file name has an empty parent, so the current folder is searched. A folder that
    // cannot be opened yields an empty list.
    for (const auto& entry : fs::directory_iterator(path.parent_path().empty() ? "." : path.parent_path(), ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) copies.push_back(entry.path());
    std::sort(copies.begin(), copies.end());  // the names sort by time
    return copies;
}

} // namespace eng
