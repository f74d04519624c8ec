/*
 * Drives asset requests from submission to their end. Submit puts a request in pending, OrderQueue
 * moves it to the sorted queue, and Tick takes it from there into loadingList with an updater.
 * When the asset completes while its updater is still running, the updater moves on to updateList;
 * both lists count against the loader limit. Tick also fails overdue requests and, as its last
 * step, advances the background routines.
 */
#include "assets/Resources2.h"

#include "assets/R2_AssetBundle.h"
#include "assets/R2_AssetUpdater.h"
#include "assets/R2_Cache.h"
#include "assets/R2_Loader.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Lzma.h"
#include "engine/core/Application.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"

#include <algorithm>

bool Resources2::LOG_ENABLE = false;

Resources2* Resources2::Api() {
    // Tested first so that Instance() is not reached without a running application; callers have
    // to handle the nullptr.
    if (!eng::Application::Current()) return nullptr;
    return Instance();
}

double Resources2::Now() {
    eng::Application* app = eng::Application::Current();
    return app ? app->GetTime().RealtimeSinceStartup() : 0.0;
}

std::shared_ptr<R2_URLConfig>& Resources2::GlobalURLConfig() {
    static std::shared_ptr<R2_URLConfig> config;
    return config;
}

void Resources2::Awake() {
    // A new service starts from empty base paths; the game's set-up applies its settings next.
    config.urlConfig = std::make_shared<R2_URLConfig>();
    // Both names share one object, so a base path set through config.urlConfig is seen by users of
    // the global one too.
    GlobalURLConfig() = config.urlConfig;
    webCache = std::make_shared<R2_Cache>("web", 0);
}

void Resources2::SetConfig(const R2_Config& newConfig, bool applyAssetUpdater) {
    config = newConfig;
    if (!config.urlConfig) config.urlConfig = std::make_shared<R2_URLConfig>();
    // Without applyAssetUpdater the global paths stay on the earlier URL config, while config
    // already holds the new one.
    if (applyAssetUpdater) GlobalURLConfig() = config.urlConfig;
}

std::filesystem::path Resources2::CachePath() { return eng::Folders::Data() / "AssetBundleCache"; }

bool Resources2::IsAbsoluteURL(const std::string& url) {
    for (const char* prefix : {"file://", "http://", "https://", "jar:"})
        if (url.rfind(prefix, 0) == 0) return true;
    return false;
}

bool Resources2::TakeDecompressPermission() {
    if (!canDecompress) return false;
    canDecompress = false;
    return true;
}

void Resources2::Crypt(std::string& bytes, const std::string& key) { eng::AssetBundle::Scramble(bytes, key); }

bool Resources2::Compress(const std::filesystem::path& source, const std::filesystem::path& output) {
    std::string error;
    if (eng::Lzma::CompressFile(source, output, &error)) return true;
    eng::Log::Warning("Compress {}: {}", source.string(), error);
    return false;
}

bool Resources2::DeCompress(const std::filesystem::path& source, const std::filesystem::path& output) {
    if (!TakeDecompressPermission()) return false;
    std::string error;
    if (!eng::Lzma::DecompressFile(source, output, eng::Lzma::DefaultMaxUnpacked, &error))
        eng::Log::Warning("DeCompress {}: {}", source.string(), error);
    // True means this frame's permission was used; an unpacking error is logged and does not
    // change the result.
    return true;
}

// Only records the request; loading begins when a later step finds a free slot. On an empty id it
// returns false, and Load gives its caller nullptr.
bool Resources2::Submit(const std::shared_ptr<R2_Asset>& asset, std::string assetId, R2_AssetLocation location) {
    std::replace(assetId.begin(), assetId.end(), '\\', '/');
    if (assetId.empty()) {
        eng::Log::Warning("id to load should not be null or empty !");
        return false;
    }
    asset->assetId = std::move(assetId);
    asset->location = location;
    pending.push_back(asset);
    return true;
}

void Resources2::OrderQueue() {
    bool moved = false;
    // Pending is walked newest first and the sort is stable, so within one batch the oldest of
    // equal priority ends nearest the back, where Tick takes the next request. A, B and C are
    // stored as C, B, A, and A starts first.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        queue.push_back(*it);
        moved = true;
    }
    pending.clear();
    if (!moved) return;
    // Started from the end: the highest effective priority goes first.
    std::stable_sort(queue.begin(), queue.end(),
                     [](const auto& a, const auto& b) { return a->EffectivePriority() < b->EffectivePriority(); });
}

void Resources2::FailOverdue() {
    // A time-out of 0 or less switches this check off.
    if (config.timeOut <= 0) return;
    const double now = Now();
    for (auto& updater : loadingList) {
        if (updater->ended || updater->asset->IsDone()) continue;
        if (now - updater->asset->stLoadTime > static_cast<double>(config.timeOut)) {
            const auto asset = updater->asset;
            updater->Abort();
            asset->Fail("Timeout: no answer within " + std::to_string(config.timeOut) + " s");
        }
    }
}

void Resources2::Tick() {
    // Renewed before any loader or routine runs, so the first to ask in this frame gets it.
    canDecompress = true;

    // Going backwards lets an entry be erased without skipping another: only entries already
    // visited shift down.
    for (std::size_t i = updateList.size(); i-- > 0;) {
        const auto updater = updateList[i];
        if (updater->ended) {
            updateList.erase(updateList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (updater->loaderChanged && updater->loader) {
            // Cleared before the start, so that if starting makes the updater change loaders
            // again, the new mark is kept for a later pass.
            updater->loaderChanged = false;
            const auto loader = updater->loader;
            loader->StartRoutine();
        }
    }

    FailOverdue();
    for (std::size_t i = loadingList.size(); i-- > 0;) {
        if (i >= loadingList.size()) continue;  // a callback may have shortened the list
        // A copy of the pointer keeps the updater, and the asset referred to below, alive after
        // the list entry is erased.
        const auto updater = loadingList[i];
        const auto& asset = updater->asset;
        // Tested before IsDone so that a completed request is not aborted; its updater, if still
        // running, keeps its slot through updateList.
        if (asset->IsComplete()) {
            loadingList.erase(loadingList.begin() + static_cast<std::ptrdiff_t>(i));
            if (!updater->ended) updateList.push_back(updater);
            continue;
        }
        if (asset->IsDone()) {
            updater->Abort();
            loadingList.erase(loadingList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (updater->ended) {
            // The pipeline ran out of sources without saying so: the request must still end.
            asset->Fail("no source could load <" + asset->assetId + ">");
            loadingList.erase(loadingList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // An updater created at the end of one Tick starts here in the next, and a loader it picks
        // at once is started just below.
        if (!updater->started) updater->StartLoad();
        if (updater->loaderChanged && updater->loader) {
            updater->loaderChanged = false;
            const auto loader = updater->loader;
            loader->StartRoutine();
        }
    }

    // Free slots. A limit of 0 or less means the default of 10 running at once, not 10 more
    // every frame.
    const int limit = config.maxLoaders <= 0 ? DefaultLoaders : config.maxLoaders;
    // With a limit of 10, 2 updating and 5 loading, 3 requests may start; a limit lowered during
    // loading can make this negative, which starts nothing.
    int count = limit - static_cast<int>(updateList.size()) - static_cast<int>(loadingList.size());
    if (count > 0) {
        OrderQueue();
        while (count > 0 && !queue.empty()) {
            auto asset = queue.back();
            queue.pop_back();
            asset->validated = true;
            loadingList.push_back(std::make_shared<R2_AssetUpdater>(asset));
            --count;
        }
    }

    // Routines leave the list when they end and may add others, so the walk uses a copy. Its
    // pointers keep each routine alive, and one added meanwhile waits for the next Tick.
    const auto snapshot = routines;
    for (const auto& routine : snapshot) {
        if (routine->IsEnded()) {
            // Ended by another routine earlier in this frame: normal. Still listed: a fault.
            const bool contains = std::find(routines.begin(), routines.end(), routine) != routines.end();
            if (!contains) continue;
            eng::Log::Warning("{} Something wrong ! {}: contains={}", eng::Application::Current()
                                                                           ? eng::Application::Current()->GetTime().FrameCount()
                                                                           : 0,
                              routine->Text(), contains);
            continue;
        }
        // A routine started here gets its first Update in a later Tick, not in this one.
        if (routine->IsWaitingToStart()) routine->TryStart();
        else if (routine->_started) routine->Update();
    }
}

std::string Resources2::getDebugListString() const {
    return "pending: " + std::to_string(pending.size()) + "  queue: " + std::to_string(queue.size()) +
           "  updateList: " + std::to_string(updateList.size());
}

void Resources2::DebugList() const {
    eng::Log::Info("Assetbundle:: ==== pending");
    // The asset id stands in while the URL is still empty.
    for (const auto& a : pending) eng::Log::Info("{}", a->url.empty() ? a->assetId : a->url);
    eng::Log::Info("Assetbundle:: ==== queue");
    for (const auto& a : queue) eng::Log::Info("{}", a->url.empty() ? a->assetId : a->url);
    eng::Log::Info("Assetbundle:: ==== updateList");
    for (const auto& u : updateList) eng::Log::Info("{}", u->asset->url);
}
