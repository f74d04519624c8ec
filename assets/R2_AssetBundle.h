#pragma once
// One bundle of a manifest: found inside the application ("ab/<hash>"), else in the cache folder
// ("<hash>.c"), else downloaded from the server. A download is checked against the manifest's
// hash before anything else is done with it (a mismatch fails and is never cached), unpacked
// within a size bound, written to the cache through a temporary file and only then opened. A
// cached file that no longer opens is deleted and fetched again. Every path ends the routine
// with the bundle or an error, so nothing waits for ever.
#include "assets/R2_Routine.h"

#include "engine/assets/Hash128.h"

#include <filesystem>
#include <memory>
#include <string>

namespace eng {
class AssetBundle;
}
class R2_WWW;
class R2_ReadAllBytesAsync;

class R2_AssetBundle : public R2_Routine {
public:
    static int _mode;
    static long long total;
    static constexpr int MODE_ENCRYPT = 8;
    static constexpr int MODE_RECOMPRESS = 16;

    std::string bundleName;
    std::string bundleURL;
    std::string bundleCacheFileName;
    float progress = 0.0f;
    eng::Hash128 hash;
    std::string error;
    std::shared_ptr<eng::AssetBundle> bundle;

    R2_AssetBundle(std::string name, eng::Hash128 bundleHash, const std::string& basePath);

    static bool requireCrypt() { return (_mode & MODE_ENCRYPT) != 0; }
    static bool requirePress() { return (_mode & MODE_RECOMPRESS) != 0; }
    static std::string Folder();
    static std::string GetExtension(int mode);
    static std::string GetCacheExtension(int mode);
    static std::filesystem::path GetBundleCachePath(const std::string& hashText);
    static bool HasCache(const std::string& hashText);
    // base + folder + "/" + platform + "/" + name + extension + suffix
    static std::string GetBundleURL(const std::string& basePath, const std::string& name, const std::string& suffix);

    void Start() override;
    void Update() override;
    std::string Text() const override { return "R2_AssetBundle " + bundleName; }

private:
    void FromCache();
    void Download();
    void Open(std::string bytes, bool fromCache);
    void Fail(const std::string& message);

    enum class Step { Idle, Reading, Downloading, Unpacking, Done } m_step = Step::Idle;
    std::shared_ptr<R2_WWW> m_www;
    std::shared_ptr<R2_ReadAllBytesAsync> m_read;
    std::string m_packed;
    bool m_triedCache = false;
};
