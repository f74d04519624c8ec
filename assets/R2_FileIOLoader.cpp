/*
 * Resolves the request's id to a path, records the file's age, reads it and converts the bytes.
 * Each failing step reports through TriggerError and returns, so one result reaches the updater.
 * The stored modification time is what Evaluate later uses to decide on a web refresh.
 */
#include "assets/R2_FileIOLoader.h"

#include "assets/R2_Convert.h"
#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement is not replaced again. An
    // empty from would loop forever.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}
} // namespace

void R2_FileIOLoader::Load() {
    std::string path;
    if (asset->assetId.rfind("file://", 0) == 0) {
        path = asset->assetId.substr(7);
    } else {
        // Only below the local base path: an id with ".." or an absolute form is refused.
        const std::string relative = Replace(Replace(asset->assetId, "http://", "http/"), "https://", "https/");
        const fs::path joined = eng::Folders::SafeJoin(fs::path(asset->basePath), fs::path(relative));
        if (joined.empty()) {
            TriggerError(true, "Unsafe local path <" + relative + ">");
            return;
        }
        path = joined.string();
    }
    asset->url = path;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        TriggerError(false, " File not found !\n" + path + "\n" + asset->assetId);
        return;
    }
    const auto written = fs::last_write_time(path, ec);
    // If the time cannot be read, lastModification keeps its value and the load goes on.
    if (!ec) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 17000
        // This libc++ has no file_clock::to_sys: carried over through both clocks' "now".
        const auto sys = std::chrono::system_clock::now() + (written - fs::file_time_type::clock::now());
#else
        const auto sys = std::chrono::file_clock::to_sys(written);
#endif
        asset->lastModification = std::chrono::duration<double>(sys.time_since_epoch()).count();
    }
    auto bytes = eng::FileIO::ReadText(path);
    if (!bytes) {
        TriggerError(true, "File <" + path + "> cannot be read");
        return;
    }
    std::string error;
    auto value = R2_Convert::FromBytes(asset->typeT, std::move(*bytes), path, error);
    if (!value) {
        TriggerError(true, error);
        return;
    }
    TriggerComplete(std::move(*value));
}
