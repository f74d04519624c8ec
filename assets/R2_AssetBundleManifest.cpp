/*
 * Gets a bundle group's manifest and hands out the bundles it lists. Get shares one object per
 * group through the loader's manifestDict. Start begins a server download and Update checks the
 * result; a missing server or a refused download goes to Fallback, which tries the cached and then
 * the built-in copy. Accept fills dataT for all three sources. Until then the lookups return
 * nothing, so callers wait for IsEnded and then test dataT. LoadBundle keeps its bundles in
 * bundleDict, so requests and dependencies share them.
 */
#include "assets/R2_AssetBundleManifest.h"

#include "assets/R2_AssetBundle.h"
#include "assets/R2_Unity.h"
#include "assets/R2_WWW.h"
#include "assets/Resources2.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Lzma.h"
#include "engine/assets/Resources.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

#include <cctype>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

long long R2_AssetBundleManifest::total = 0;

R2_AssetBundleManifest::R2_AssetBundleManifest(std::string base, std::string group)
    : basePath(std::move(base)), bundleGroup(std::move(group)) {}

// Returns null when the loader service is gone, or when autoNew is false and the group has no
// manifest yet. The key is the group alone, so basePath counts only in the call that creates the
// manifest.
std::shared_ptr<R2_AssetBundleManifest> R2_AssetBundleManifest::Get(const std::string& basePath,
                                                                    const std::string& bundleGroup, bool autoNew) {
    Resources2* api = Resources2::Api();
    if (!api) return nullptr;
    const std::string key = bundleGroup.empty() ? UnnamedGroup : bundleGroup;
    auto it = api->manifestDict.find(key);
    if (it != api->manifestDict.end()) return it->second;
    if (!autoNew) return nullptr;
    auto manifest = std::make_shared<R2_AssetBundleManifest>(basePath, bundleGroup);
    // Stored before it starts, so a lookup made while it loads finds this object rather than
    // starting a second download.
    api->manifestDict[key] = manifest;
    manifest->StartRoutine();
    return manifest;
}

// Names the server file, the cache file and the built-in entry, and is also the name passed to
// Crypt, so all of these must agree on it.
std::string R2_AssetBundleManifest::manifestName() const {
    return bundleGroup.empty() ? R2_Unity::PlatformName() : bundleGroup;
}

void R2_AssetBundleManifest::Start() {
    if (manifestName().empty()) {
        error = "this platform has no bundle folder name; no manifest can be found";
        eng::Log::Error("ManifestError : {}", error);
        EndRoutine();
        return;
    }
    if (basePath.empty() || (basePath.rfind("http", 0) != 0 && basePath.rfind("file://", 0) != 0)) {
        Fallback("no asset server configured");
        return;
    }
    // The suffix only defeats caches between the game and the server.
    static unsigned counter = 0;
    // Counter and clock both feed the number: a count of 2 with Now() at 2.5 gives 15838 + 2500 =
    // 18338. The modulo keeps it below 100000.
    const unsigned rnd = (++counter * 7919u + static_cast<unsigned>(Resources2::Now() * 1000.0)) % 100000u;
    url = R2_AssetBundle::GetBundleURL(basePath, manifestName(), "?rnd=" + std::to_string(rnd));
    m_www = std::make_shared<R2_WWW>(url);
    if (Resources2* api = Resources2::Api()) m_www->timeout = api->config.manifestTimeOut;
    m_www->StartRoutine();
}

void R2_AssetBundleManifest::Update() {
    if (_ended || !m_www || !m_www->IsEnded()) return;
    if (!m_www->error.empty()) {
        const std::string why = m_www->error;
        m_www.reset();
        Fallback(why);
        return;
    }
    Resources2* api = Resources2::Api();
    // Must return before m_www->bytes is moved out, so that the next call still finds the whole
    // download.
    if (R2_AssetBundle::requirePress() && api && !api->TakeDecompressPermission()) return;  // next frame
    const std::string bytes = std::move(m_www->bytes);
    m_www.reset();
    total = static_cast<long long>(bytes.size());
    // The digest is taken over the bytes as sent, before unpacking, and compared as text, so it
    // must be written the way ToString writes a hash. An empty digest skips the check.
    if (api && !api->manifestDigest.empty() && eng::Hash128::Of(bytes).ToString() != api->manifestDigest) {
        eng::Log::Warning("The server's manifest ({}) does not match the configured digest; not used", url);
        Fallback("the server's manifest does not match the configured digest");
        return;
    }
    std::string why;
    if (!Accept(bytes, R2_AssetBundle::requirePress(), "server", why)) {
        eng::Log::Warning("The server's manifest is refused: {}", why);
        Fallback(why);
        return;
    }
    // Runs after Accept has set dataT and source, which the cleaning needs to know what to keep.
    CleanOldCacheFiles();
    EndRoutine();
}

// Unpacks, unscrambles and parses one candidate. dataT and source change only once parsing has
// succeeded, so a refused copy leaves them as they were and the next source can be tried; why then
// holds the reason.
bool R2_AssetBundleManifest::Accept(std::string bytes, bool packed, const std::string& from, std::string& why) {
    if (packed) {
        auto unpacked = eng::Lzma::DecompressMemory(bytes, eng::Lzma::DefaultMaxUnpacked, &why);
        if (!unpacked) {
            why = "the " + from + " manifest does not unpack: " + why;
            return false;
        }
        bytes = std::move(*unpacked);
    }
    if (bytes.empty()) {
        why = "manifestBA should not be null!";
        return false;
    }
    // bytes must stay scrambled, because that form is written to the cache and read back through
    // this same method.
    std::string plain = bytes;
    if (R2_AssetBundle::requireCrypt()) Resources2::Crypt(plain, manifestName());
    auto bundle = eng::AssetBundle::FromBytes(plain, manifestName(), &why);
    const std::string* json = bundle ? bundle->Find(eng::AssetBundleManifest::EntryName) : nullptr;
    auto manifest = json ? eng::AssetBundleManifest::FromJson(*json, &why) : std::nullopt;
    if (!manifest) {
        if (why.empty()) why = "no manifest inside";
        why = "AssetBundle Manifest should not be null! - " + from + " " + url + " bytes: " + std::to_string(bytes.size()) +
              " (" + why + ")";
        return false;
    }
    dataT = std::move(*manifest);
    source = from;
    if (from == "server") {
        // Kept (scrambled, unpacked) for the runs that find no server; written whole.
        const fs::path cached = CachedManifestPath();
        std::error_code ec;
        fs::create_directories(cached.parent_path(), ec);
        eng::FileIO::WriteAtomic(cached, bytes);
    }
    return true;
}

std::filesystem::path R2_AssetBundleManifest::CachedManifestPath() const {
    return Resources2::CachePath() / (manifestName() + R2_AssetBundle::GetCacheExtension(R2_AssetBundle::_mode));
}

// Both copies go in with packed false, as they are stored unpacked. The reason the cache was
// refused is only logged; error joins the server's reason with the built-in one, for instance "no
// asset server configured; built-in manifest: none built in".
void R2_AssetBundleManifest::Fallback(const std::string& why) {
    eng::Log::Info("OnManifestLocalError: {}", why);
    // First the copy an earlier run cached from the server (it may list newer bundles than the
    // built-in one), then the one built into the application.
    std::string cacheWhy, builtinWhy = "none built in";
    if (auto bytes = eng::FileIO::ReadText(CachedManifestPath())) {
        if (Accept(std::move(*bytes), false, "cache", cacheWhy)) {
            EndRoutine();
            return;
        }
        eng::Log::Warning("The cached manifest is unusable: {}", cacheWhy);
    }
    const std::string builtin = "ab/" + manifestName();
    if (eng::Resources::Exists(builtin)) {
        if (auto bytes = eng::Resources::LoadBytes(builtin); bytes && Accept(std::move(*bytes), false, "builtin", builtinWhy)) {
            EndRoutine();
            return;
        }
    }
    error = why + "; built-in manifest: " + builtinWhy;
    eng::Log::Warning("ManifestError : {}\n{}", error, url);
    EndRoutine();
}

std::optional<eng::Hash128> R2_AssetBundleManifest::GetHash128(const std::string& bundleName) const {
    if (!dataT) return std::nullopt;
    return dataT->GetHash128(bundleName);
}

// Only looks up what LoadBundle has created; it starts no load.
std::shared_ptr<R2_AssetBundle> R2_AssetBundleManifest::GetBundle(const std::string& bundleName) const {
    if (bundleName.empty()) {
        eng::Log::Warning("Something wrong, bundleName should not be null or empty!");
        return nullptr;
    }
    if (!dataT) {
        eng::Log::Warning("Manifest error - Can not load <{}>", bundleName);
        return nullptr;
    }
    auto it = bundleDict.find(bundleName);
    return it == bundleDict.end() ? nullptr : it->second;
}

// A bundle that is loading or has loaded is handed out again, so requests for one name share a
// download. Null means no manifest, or no hash for the name in it.
std::shared_ptr<R2_AssetBundle> R2_AssetBundleManifest::LoadBundle(const std::string& bundleName) {
    if (!dataT) {
        eng::Log::Warning("Manifest error, can not load <{}>", bundleName);
        return nullptr;
    }
    if (auto it = bundleDict.find(bundleName); it != bundleDict.end()) {
        // A bundle that failed is forgotten, so the next request tries again.
        if (!it->second->IsEnded() || it->second->error.empty()) return it->second;
        bundleDict.erase(it);
    }
    const auto hash = dataT->GetHash128(bundleName);
    if (!hash) return nullptr;
    auto bundle = std::make_shared<R2_AssetBundle>(bundleName, *hash, basePath);
    bundleDict[bundleName] = bundle;
    bundle->StartRoutine();
    return bundle;
}

// The bundles returned may still be loading. Names for which LoadBundle gives null are left out,
// so the caller can use every pointer without a test.
std::vector<std::shared_ptr<R2_AssetBundle>> R2_AssetBundleManifest::LoadDependencies(const std::string& bundleName) {
    std::vector<std::shared_ptr<R2_AssetBundle>> out;
    if (!dataT) {
        eng::Log::Warning("Manifest is null : End load manifest ={}", IsEnded() ? "True" : "False");
        return out;
    }
    for (const std::string& dep : dataT->GetAllDependencies(bundleName)) {
        if (dep.empty() || dep == bundleName) continue;
        if (auto b = LoadBundle(dep)) out.push_back(b);
    }
    return out;
}

int R2_AssetBundleManifest::CleanOldCacheFiles() {
    const fs::path folder = Resources2::CachePath();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        eng::Log::Warning("R2_AssetBundleManifest.CleanOldCacheFiles(): CachePath not exist: {}", folder.string());
        return 0;
    }
    // Only a fresh manifest from the server may say what is stale.
    if (!dataT || source != "server") {
        eng::Log::Warning("R2_AssetBundleManifest.CleanOldCacheFiles(): dataT is null! (invalid manifest?)");
        return 0;
    }
    const std::string ext = R2_AssetBundle::GetCacheExtension(R2_AssetBundle::_mode);
    // Names to keep are built the way cache files are named, hash plus extension; with mode 25
    // that is the hash followed by ".c".
    std::set<std::string> keep;
    for (const auto& name : dataT->GetAllAssetBundles())
        if (auto h = dataT->GetHash128(name)) keep.insert(h->ToString() + ext);
    int deleted = 0;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string file = entry.path().filename().string();
        // Only names made of a valid hash and the current extension are candidates, so other files
        // in the folder stay.
        if (entry.path().extension().string() != ext || !eng::Hash128::Parse(entry.path().stem().string())) continue;
        // This group's own manifest lies in the same folder and is kept even if its name would
        // parse as a hash.
        if (file == manifestName() + ext || keep.count(file)) continue;
        std::error_code rm;
        if (!fs::remove(entry.path(), rm) || rm) {
            eng::Log::Warning("Cannot delete stale cache file {}: {}", entry.path().string(), rm.message());
            continue;
        }
        ++deleted;
        if (Resources2::LOG_ENABLE) eng::Log::Info("Deleting invalid cache : {}", entry.path().generic_string());
    }
    return deleted;
}
