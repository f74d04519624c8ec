/*
 * Brings one bundle into memory by trying a built-in copy, then the cache, then a download. Start
 * picks the source, and repeated Update calls move m_step from Reading or Downloading through
 * Unpacking to Done. Bytes from all sources meet in Open, which unscrambles them and ends the
 * routine. Waiters test IsEnded and then error, so the bundle or the error must be set before
 * EndRoutine. The static _mode decides folder, file extensions and unpacking steps for all bundles
 * alike.
 */
#include "assets/R2_AssetBundle.h"

#include "assets/R2_ReadAllBytesAsync.h"
#include "assets/R2_Unity.h"
#include "assets/R2_WWW.h"
#include "assets/Resources2.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Lzma.h"
#include "engine/assets/Resources.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

// The low three bits choose the folder and the higher flags the processing: 25 is 16 + 8 + 1, so
// Folder gives "unc", both flags are on and server files end in ".z".
int R2_AssetBundle::_mode = 25;
long long R2_AssetBundle::total = 0;

R2_AssetBundle::R2_AssetBundle(std::string name, eng::Hash128 bundleHash, const std::string& basePath)
    : bundleName(std::move(name)), hash(bundleHash) {
    bundleCacheFileName = hash.ToString();
    bundleURL = GetBundleURL(basePath, bundleName, "?h=" + bundleCacheFileName);
}

std::string R2_AssetBundle::Folder() {
    switch (_mode & 7) {
    case 2: return "lz4";
    case 3: return "lzma";
    default: return "unc";
    }
}

std::string R2_AssetBundle::GetExtension(int mode) {
    const bool crypt = (mode & MODE_ENCRYPT) != 0, press = (mode & MODE_RECOMPRESS) != 0;
    if (crypt && press) return ".z";
    if (crypt) return ".c";
    if (press) return ".r";
    return "";
}

// Cached files are stored unpacked, so the recompress flag plays no part here: mode 25 gives ".c",
// not ".z".
std::string R2_AssetBundle::GetCacheExtension(int mode) { return (mode & MODE_ENCRYPT) ? ".c" : ""; }

fs::path R2_AssetBundle::GetBundleCachePath(const std::string& hashText) {
    // Only a valid hash names a cache file, so no text from outside can leave the cache folder.
    if (!eng::Hash128::Parse(hashText)) return {};
    return Resources2::CachePath() / (hashText + GetCacheExtension(_mode));
}

// An invalid hash gives an empty path, which counts as not cached.
bool R2_AssetBundle::HasCache(const std::string& hashText) {
    const fs::path path = GetBundleCachePath(hashText);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::string R2_AssetBundle::GetBundleURL(const std::string& basePath, const std::string& name, const std::string& suffix) {
    return basePath + Folder() + "/" + R2_Unity::PlatformName() + "/" + name + GetExtension(_mode) + suffix;
}

// A built-in copy is passed on with fromCache false, so one that does not open ends the routine
// with an error. The cache is tried only when no built-in bytes can be read.
void R2_AssetBundle::Start() {
    const std::string builtin = "ab/" + bundleCacheFileName;
    if (eng::Resources::Exists(builtin)) {
        if (auto bytes = eng::Resources::LoadBytes(builtin)) {
            Open(std::move(*bytes), false);
            return;
        }
    }
    FromCache();
}

void R2_AssetBundle::FromCache() {
    m_triedCache = true;
    if (!HasCache(bundleCacheFileName)) {
        Download();
        return;
    }
    m_step = Step::Reading;
    m_read = std::make_shared<R2_ReadAllBytesAsync>(GetBundleCachePath(bundleCacheFileName));
    m_read->onProgress = [this](float p) { progress = p; };
    m_read->StartRoutine();
}

// Reached from a cache miss, an unreadable cache file or a damaged one. A URL without an http or
// file scheme leaves nowhere to fetch from, so the routine fails here instead of waiting.
void R2_AssetBundle::Download() {
    if (bundleURL.rfind("http", 0) != 0 && bundleURL.rfind("file://", 0) != 0) {
        Fail("no asset server is configured and the bundle is neither built in nor cached");
        return;
    }
    m_step = Step::Downloading;
    m_www = std::make_shared<R2_WWW>(bundleURL);
    if (Resources2* api = Resources2::Api()) {
        m_www->timeout = static_cast<float>(api->config.timeOut);
        m_www->maxRetry = api->config.maxRetry;
        m_www->retryDelay = static_cast<float>(api->config.retryDelay);
    }
    m_www->onProgress = [this](float p) { progress = p; };
    m_www->StartRoutine();
}

void R2_AssetBundle::Update() {
    if (_ended) return;
    switch (m_step) {
    case Step::Reading:
        if (!m_read->IsEnded()) return;
        if (!m_read->error.empty()) {
            eng::Log::Warning("Bundle {}: the cached copy cannot be read ({}); fetching it again", bundleName, m_read->error);
            Download();
            return;
        }
        Open(std::move(m_read->bytes), true);
        return;
    case Step::Downloading: {
        if (!m_www->IsEnded()) return;
        if (!m_www->error.empty()) {
            Fail(m_www->error);
            return;
        }
        m_packed = std::move(m_www->bytes);
        // Counts packed bytes over all bundles, including a download that then fails the hash
        // check.
        total += static_cast<long long>(m_packed.size());
        // The hash covers the bytes as sent, so it is checked before unpacking or unscrambling
        // changes them.
        if (eng::Hash128::Of(m_packed) != hash) {
            Fail("the download does not match the manifest's hash (" + std::to_string(m_packed.size()) +
                 " bytes); not cached");
            return;
        }
        // The step is stored before falling through: if permission to unpack is refused, the next
        // Update resumes at Unpacking with m_packed intact and does not look at the download
        // again.
        m_step = Step::Unpacking;
        [[fallthrough]];
    }
    case Step::Unpacking: {
        std::string bytes;
        if (requirePress()) {
            Resources2* api = Resources2::Api();
            if (api && !api->TakeDecompressPermission()) return;  // one per frame; try again next frame
            std::string why;
            auto unpacked = eng::Lzma::DecompressMemory(m_packed, eng::Lzma::DefaultMaxUnpacked, &why);
            if (!unpacked) {
                Fail("Decompressed file not found! (" + why + ")");
                return;
            }
            bytes = std::move(*unpacked);
        } else {
            bytes = std::move(m_packed);
        }
        m_packed.clear();
        // Opened before it is cached: only a bundle that opens is ever written.
        std::string copy = bytes;
        // Crypt changes its argument in place, so the trial uses a copy; bytes stays scrambled for
        // the cache file and for Open, which applies Crypt itself.
        if (requireCrypt()) Resources2::Crypt(copy, bundleName);
        std::string why;
        if (!eng::AssetBundle::FromBytes(copy, bundleName, &why)) {
            Fail("the downloaded bundle does not open: " + why);
            return;
        }
        const fs::path cached = GetBundleCachePath(bundleCacheFileName);
        std::error_code ec;
        fs::create_directories(cached.parent_path(), ec);
        // A failed write costs only a later download; the bundle still opens from memory.
        if (!eng::FileIO::WriteAtomic(cached, bytes))
            eng::Log::Warning("Bundle {}: could not be cached at {}", bundleName, cached.string());
        Open(std::move(bytes), false);
        return;
    }
    default: return;
    }
}

// fromCache decides what bad bytes lead to: a cache file is deleted and downloaded again, other
// sources end in Fail. The retry cannot loop, since a downloaded bundle comes back with fromCache
// false.
void R2_AssetBundle::Open(std::string bytes, bool fromCache) {
    if (bytes.empty()) {
        eng::Log::Warning("LoadFromBytes error - bytes is null or empty!");
        if (fromCache) {
            std::error_code ec;
            fs::remove(GetBundleCachePath(bundleCacheFileName), ec);
            Download();
            return;
        }
        Fail("LoadFromBytes error - bytes is null or empty!");
        return;
    }
    if (requireCrypt()) Resources2::Crypt(bytes, bundleName);
    std::string why;
    auto opened = eng::AssetBundle::FromBytes(bytes, bundleName, &why);
    if (!opened) {
        if (fromCache) {
            // A damaged cache file is thrown away and the bundle fetched again.
            eng::Log::Warning("Bundle {}: the cached copy is damaged ({}); fetching it again", bundleName, why);
            std::error_code ec;
            fs::remove(GetBundleCachePath(bundleCacheFileName), ec);
            Download();
            return;
        }
        Fail("the bundle does not open: " + why);
        return;
    }
    bundle = std::make_shared<eng::AssetBundle>(std::move(*opened));
    progress = 1.0f;
    m_step = Step::Done;
    EndRoutine();
}

void R2_AssetBundle::Fail(const std::string& message) {
    error = message;
    m_step = Step::Done;
    EndRoutine();
}
