/*
 * Turns a resource path into a file below one of several root folders and loads it as bytes, text,
 * JSON, a texture or a sprite. The loaders go through Find, which asks FindIn for each root in
 * turn and takes the first hit, so an earlier root hides the same path in a later one. The extra
 * roots are shared state behind a mutex that is held only while the list is changed or copied.
 */
#include "engine/assets/Resources.h"

#include "engine/core/BoundedReader.h"
#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace eng {
namespace {

// The order in each list is the order of preference: with both x.json and x.txt present, Any finds
// x.json and Text finds x.txt.
constexpr std::array<std::string_view, 7> kAny = {".json", ".txt", ".csv", ".png", ".jpg", ".wav", ".ogg"};
constexpr std::array<std::string_view, 4> kText = {".txt", ".json", ".csv", ".data"};
constexpr std::array<std::string_view, 1> kJson = {".json"};
constexpr std::array<std::string_view, 3> kImage = {".png", ".jpg", ".jpeg"};
constexpr std::array<std::string_view, 3> kAudio = {".wav", ".ogg", ".mp3"};

std::mutex g_rootsMutex;
std::vector<fs::path> g_roots;

bool IsRegularFile(const fs::path& p) {
    // Passing an error code makes a missing or unreadable path give false instead of an exception.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool HasExtensionOf(const fs::path& p, std::span<const std::string_view> extensions) {
    // The comparison is exact, dot included, so .PNG does not match .png.
    const std::string ext = p.extension().string();
    return std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

} // namespace

std::span<const std::string_view> Resources::Extensions(ResourceKind kind) {
    switch (kind) {
    case ResourceKind::Text: return kText;
    case ResourceKind::Json: return kJson;
    case ResourceKind::Image: return kImage;
    case ResourceKind::Audio: return kAudio;
    case ResourceKind::Any: break;
    }
    return kAny;
}

void Resources::AddSearchRoot(fs::path root) {
    std::lock_guard lock(g_rootsMutex);
    // Roots are compared as written, so two spellings of one folder count as two.
    if (std::find(g_roots.begin(), g_roots.end(), root) == g_roots.end()) g_roots.push_back(std::move(root));
}

void Resources::ClearSearchRoots() {
    std::lock_guard lock(g_rootsMutex);
    g_roots.clear();
}

// Returns a copy, so callers can walk the roots and touch the disk without holding the mutex.
std::vector<fs::path> Resources::SearchRoots() {
    std::vector<fs::path> roots{Folders::Resources()};
    std::lock_guard lock(g_rootsMutex);
    roots.insert(roots.end(), g_roots.begin(), g_roots.end());
    return roots;
}

namespace {
fs::path FindIn(const fs::path& root, std::string_view path, ResourceKind kind);
} // namespace

fs::path Resources::Find(std::string_view path, ResourceKind kind) {
    for (const fs::path& root : SearchRoots()) {
        if (fs::path found = FindIn(root, path, kind); !found.empty()) return found;
    }
    return {};
}

namespace {
fs::path FindIn(const fs::path& root, std::string_view path, ResourceKind kind) {
    // SafeJoin gives an empty path for a name that would leave the root; that counts as not found
    // here.
    const fs::path base = Folders::SafeJoin(root, fs::path(std::string(path)));
    if (base.empty()) return {};
    // A name that already has an extension the kind accepts ("config.json").
    if (base.has_extension() && HasExtensionOf(base, kAny) && IsRegularFile(base)) return base;
    for (std::string_view ext : Resources::Extensions(kind)) {
        fs::path candidate = base;
        // Appended rather than swapped in with replace_extension, which would turn Deal.1 into
        // Deal.txt.
        candidate += std::string(ext);
        if (IsRegularFile(candidate)) return candidate;
    }
    // Names may contain dots ("Deal.1"); an exact file of that name also counts.
    if (IsRegularFile(base)) return base;
    return {};
}
} // namespace

bool Resources::Exists(std::string_view path, ResourceKind kind) { return !Find(path, kind).empty(); }

std::optional<std::string> Resources::LoadBytes(std::string_view path, ResourceKind kind) {
    const fs::path file = Find(path, kind);
    if (file.empty()) {
        Log::Warning("Resources: \"{}\" not found", path);
        return std::nullopt;
    }
    // Texts (tables, deals, settings) are small; pictures and sounds may be larger.
    auto bytes = FileIO::ReadText(file, kind == ResourceKind::Text ? ReadLimits::DataFile().maxBytes
                                                                   : FileIO::DefaultMaxBytes);
    if (!bytes) Log::Warning("Resources: \"{}\" could not be read", path);
    return bytes;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto text = LoadBytes(path, ResourceKind::Text);
    if (!text) return std::nullopt;
    // A UTF-8 byte order mark is not part of the text.
    if (text->size() >= 3 && static_cast<unsigned char>((*text)[0]) == 0xEF &&
        static_cast<unsigned char>((*text)[1]) == 0xBB && static_cast<unsigned char>((*text)[2]) == 0xBF) {
        text->erase(0, 3);
    }
    return text;
}

std::optional<nlohmann::ordered_json> Resources::LoadJson(std::string_view path) {
    const fs::path file = Find(path, ResourceKind::Text);
    if (file.empty()) {
        Log::Warning("Resources: \"{}\" not found", path);
        return std::nullopt;
    }
    // Looks the path up again with the same kind, so it settles on the same file as the check
    // above.
    auto text = LoadText(path);
    if (!text) return std::nullopt;
    auto parsed = BoundedReader::ParseJson(*text, ReadLimits::DataFile());
    if (!parsed) {
        Log::Warning("Resources: \"{}\" is not usable JSON: {}", path, parsed.error);
        return std::nullopt;
    }
    // A member of a local is not moved on return by itself; without the move the whole tree would
    // be copied.
    return std::move(parsed.value);
}

std::shared_ptr<Texture> Resources::LoadTexture(std::string_view path) {
    const auto bytes = LoadBytes(path, ResourceKind::Image);
    if (!bytes) return nullptr;
    auto texture = Texture::FromMemory(bytes->data(), bytes->size(), std::string(path));
    if (!texture) Log::Warning("Resources: \"{}\" is not a readable image", path);
    return texture;
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path, float pixelsPerUnit) {
    auto texture = LoadTexture(path);
    // LoadTexture has already logged the reason, so the empty sprite is made without another line.
    if (!texture) return std::make_shared<Sprite>(std::string(path), nullptr, PixelRect{}, pixelsPerUnit);
    return Sprite::FromTexture(std::move(texture), std::string(path), pixelsPerUnit);
}

// Collects from every root, so x.json in one and x.txt in another both add x; the final sort puts
// equal names side by side, which unique needs to drop the repeat.
std::vector<std::string> Resources::List(std::string_view folder, ResourceKind kind) {
    std::vector<std::string> names;
    const auto extensions = Extensions(kind);
    for (const fs::path& root : SearchRoots()) {
        const fs::path dir = folder.empty() ? root : Folders::SafeJoin(root, fs::path(std::string(folder)));
        std::error_code ec;
        if (dir.empty() || !fs::is_directory(dir, ec)) continue;
        // A read error ends this folder's loop and keeps the names found so far.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const fs::path& p = it->path();
            if (!HasExtensionOf(p, extensions)) continue;
            // stem drops only the last extension: Deal.1.json is listed as Deal.1, which Find
            // completes again.
            names.push_back(p.stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace eng
