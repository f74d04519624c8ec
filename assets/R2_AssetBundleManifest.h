#pragma once
// The manifest of one bundle group, and the bundles created from it. The manifest comes from the
// server when it answers within `manifestTimeOut` (and, when a digest is configured beside the
// server's address, only when its bytes match it); otherwise from the copy cached by an earlier
// run, and only then from the one built into the application. Old cache files are cleaned only
// after a fresh server manifest, never after a fallback, so being offline never deletes newer
// downloads. A manifest that cannot be had from anywhere ends with an error: no waiter hangs.
#include "assets/R2_Routine.h"

#include "engine/assets/AssetBundleManifest.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class R2_AssetBundle;
class R2_WWW;

class R2_AssetBundleManifest : public R2_Routine {
public:
    static constexpr const char* UnnamedGroup = "$r3_ab_ng";
    static long long total;

    std::string url;
    std::string basePath;
    std::string bundleGroup;
    std::map<std::string, std::shared_ptr<R2_AssetBundle>> bundleDict;
    std::optional<eng::AssetBundleManifest> dataT;
    std::string error;
    // Where the data came from: "server", "cache" or "builtin".
    std::string source;

    R2_AssetBundleManifest(std::string base, std::string group);

    static std::shared_ptr<R2_AssetBundleManifest> Get(const std::string& basePath, const std::string& bundleGroup, bool autoNew);
    std::string manifestName() const;

    std::optional<eng::Hash128> GetHash128(const std::string& bundleName) const;
    std::shared_ptr<R2_AssetBundle> GetBundle(const std::string& bundleName) const;
    std::shared_ptr<R2_AssetBundle> LoadBundle(const std::string& bundleName);
    std::vector<std::shared_ptr<R2_AssetBundle>> LoadDependencies(const std::string& bundleName);
    // Deletes cached bundles the manifest no longer lists; the number deleted.
    int CleanOldCacheFiles();

    void Start() override;
    void Update() override;
    std::string Text() const override { return "R2_AssetBundleManifest " + manifestName(); }

private:
    bool Accept(std::string bytes, bool packed, const std::string& from, std::string& why);
    void Fallback(const std::string& why);
    std::filesystem::path CachedManifestPath() const;
    std::shared_ptr<R2_WWW> m_www;
};
