#pragma once
// The game's loader service: a request names an asset id, a type and its sources and comes back
// at once (an R2_AssetT); once per frame the service orders the waiting requests by priority,
// starts at most `maxLoaders` of them, drives every running one and every background routine,
// fails requests that overrun the time-out, and gives each frame one decompression.
// What the first design kept in statics (the routine list, the manifests, the running counts)
// lives on the one instance, so a new world (a test) starts clean.
#include "assets/R2_AssetT.h"
#include "assets/R2_Config.h"

#include "util/MonoSingleton.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

class R2_AssetUpdater;
class R2_AssetBundleManifest;
class R2_Routine;
class R2_Cache;

class Resources2 : public MonoSingleton<Resources2> {
public:
    static bool LOG_ENABLE;
    static constexpr int DefaultLoaders = 10;

    bool canDecompress = true;
    R2_Config config;
    std::vector<std::shared_ptr<R2_AssetUpdater>> loadingList;
    std::vector<std::shared_ptr<R2_Asset>> pending;
    std::vector<std::shared_ptr<R2_Asset>> queue;
    std::vector<std::shared_ptr<R2_AssetUpdater>> updateList;
    std::vector<std::shared_ptr<R2_Routine>> routines;
    // Bundle manifests by group key, and the running loading routines per loader kind.
    std::map<std::string, std::shared_ptr<R2_AssetBundleManifest>> manifestDict;
    std::map<std::string, int> runningLoaders;
    std::shared_ptr<R2_Cache> webCache;
    // The manifest's bytes are checked against this digest when one is configured.
    std::string manifestDigest;

    // The live service (created on a persistent object "~Resources2" when there is none);
    // nullptr without a running application.
    static Resources2* Api();

    template <typename T>
    std::shared_ptr<R2_AssetT<T>> Load(std::string assetId, R2_AssetLocation location, R2_AssetType type) {
        auto asset = std::make_shared<R2_AssetT<T>>(type);
        if (!Submit(asset, std::move(assetId), location)) return nullptr;
        return asset;
    }
    template <typename T>
    std::shared_ptr<R2_AssetT<T>> Load_AssetBundle(std::string id, R2_AssetType type,
                                                   std::function<void(const std::shared_ptr<T>&)> onComplete = {},
                                                   std::function<void(const std::string&)> onError = {}) {
        auto asset = Load<T>(std::move(id), R2_AssetLocation::AssetBundle, type);
        if (asset) asset->Set_OnComplete(std::move(onComplete)).Set_OnError(std::move(onError));
        return asset;
    }

    void SetConfig(const R2_Config& newConfig, bool applyAssetUpdater);
    // The global base paths every updater resolves against.
    static std::shared_ptr<R2_URLConfig>& GlobalURLConfig();

    // Once-a-frame permission for one file decompression.
    bool TakeDecompressPermission();

    // The folder of cached bundles: the data folder's "AssetBundleCache" (never beside the saves).
    static std::filesystem::path CachePath();

    // The per-frame step (also called by tests that drive the service directly).
    void Tick();

    // Crypt, Compress and DeCompress of the bundle files.
    static void Crypt(std::string& bytes, const std::string& key);
    static bool Compress(const std::filesystem::path& source, const std::filesystem::path& output);
    // False (doing nothing) while this frame's decompression is taken.
    bool DeCompress(const std::filesystem::path& source, const std::filesystem::path& output);

    static bool IsAbsoluteURL(const std::string& url);
    std::string getDebugListString() const;
    void DebugList() const;

    // Seconds since the application started (unscaled); the loader's clock.
    static double Now();

protected:
    void Awake() override;
    void Update() override { Tick(); }

private:
    bool Submit(const std::shared_ptr<R2_Asset>& asset, std::string assetId, R2_AssetLocation location);
    void OrderQueue();
    void FailOverdue();
};
