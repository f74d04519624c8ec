/*
 * Resolves the application's folders on first use and keeps the answers in one global state behind
 * a mutex. A path that was set wins, then the environment variable, then the default, and the
 * choice holds until a setter or Reset changes it. Data and documents folders are also created,
 * while resources and streaming are only looked up. SafeJoin stands apart: it checks path text and
 * touches no shared state.
 */
#include "engine/core/Folders.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace eng {
namespace fs = std::filesystem;
namespace {

struct FolderState {
    std::optional<fs::path> data, documents, resources, streaming;
};

std::mutex g_mutex;
FolderState g_state;

fs::path FromEnvironment(const char* name, const fs::path& fallback) {
    // A variable that is set but empty counts as unset.
    if (const char* value = std::getenv(name); value && *value) return fs::path(value);
    return fallback;
}

// With HOME=/home/u and no XDG_DATA_HOME this gives /home/u/.local/share/solitaire, to which Data
// adds "data".
fs::path HomeFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "solitaire";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "solitaire";
    return fs::current_path() / "solitaire-data";
}

fs::path DefaultResources() {
#ifdef SOLITAIRE_RESOURCES_DEFAULT
    return fs::path(SOLITAIRE_RESOURCES_DEFAULT);
#else
    return fs::current_path() / "resources";
#endif
}

// The caller must hold `g_mutex`. Once the slot is filled, later changes to the environment go
// unnoticed until Reset. A failure to create the folder is not reported here.
const fs::path& Resolve(std::optional<fs::path>& slot, const char* env, const fs::path& fallback) {
    if (!slot) {
        slot = FromEnvironment(env, fallback);
        std::error_code ec;
        fs::create_directories(*slot, ec);
    }
    return *slot;
}

} // namespace

const fs::path& Folders::Data() {
    std::lock_guard lock(g_mutex);
    return Resolve(g_state.data, "SOLITAIRE_DATA_DIR", HomeFolder() / "data");
}
const fs::path& Folders::Documents() {
    std::lock_guard lock(g_mutex);
    return Resolve(g_state.documents, "SOLITAIRE_DOCUMENTS_DIR", HomeFolder() / "documents");
}
const fs::path& Folders::Resources() {
    std::lock_guard lock(g_mutex);
    if (!g_state.resources) g_state.resources = FromEnvironment("SOLITAIRE_RESOURCES_DIR", DefaultResources());
    return *g_state.resources;
}
const fs::path& Folders::Streaming() {
    std::lock_guard lock(g_mutex);
    // The default comes from DefaultResources, so overriding the resources folder does not move
    // this one. Calling Resources here would lock the non-recursive mutex twice.
    if (!g_state.streaming) g_state.streaming = FromEnvironment("SOLITAIRE_STREAMING_DIR", DefaultResources() / "StreamingAssets");
    return *g_state.streaming;
}

void Folders::SetData(fs::path path) {
    std::lock_guard lock(g_mutex);
    std::error_code ec;
    // Must come before the move, which may leave `path` empty.
    fs::create_directories(path, ec);
    g_state.data = std::move(path);
}
void Folders::SetDocuments(fs::path path) {
    std::lock_guard lock(g_mutex);
    std::error_code ec;
    fs::create_directories(path, ec);
    g_state.documents = std::move(path);
}
void Folders::SetResources(fs::path path) {
    std::lock_guard lock(g_mutex);
    g_state.resources = std::move(path);
}
void Folders::SetStreaming(fs::path path) {
    std::lock_guard lock(g_mutex);
    g_state.streaming = std::move(path);
}
void Folders::Reset() {
    std::lock_guard lock(g_mutex);
    g_state = {};
}

fs::path Folders::SafeJoin(const fs::path& base, const fs::path& relative) {
    // Joining with an absolute path would discard `base` altogether: "/data" / "/x" is "/x".
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) {
        Log::Warning("Refused path outside its folder: '{}'", relative.string());
        return {};
    }
    for (const auto& part : relative) {
        // Whole segments are compared, so "a..b" passes while "a/../b" is refused even though it
        // would stay inside.
        if (part == "..") {
            Log::Warning("Refused path outside its folder: '{}'", relative.string());
            return {};
        }
    }
    return base / relative;
}

} // namespace eng
