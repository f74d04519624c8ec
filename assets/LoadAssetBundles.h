#pragma once
// Loads the theme art through Resources2: backgrounds "bg/bg<n>" and card sets "card/<n>", keeping
// every one loaded so a return to a theme costs nothing. A load in progress is never interrupted;
// when it ends the loader starts again for the theme asked for last, so quick switching ends on
// the last choice and asks for nothing in between. `doneLoading` tells the boot that the first
// background and card set are on the table. At boot a theme that cannot load (offline, server
// down, bad bundle) gives way to the built-in theme for that run, with a log line; the stored
// choice stays and is tried again at the next start. So the boot never waits for ever.
#include "util/MonoSingleton.h"

#include "assets/R2_AssetT.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <optional>
#include <vector>

namespace eng {
class GameObject;
class SpriteAtlas;
} // namespace eng
class BundlePrefab;

class LoadAssetBundles : public MonoSingleton<LoadAssetBundles> {
public:
    static constexpr int BuiltInTheme = 0;

    bool doneLoading = false;
    int lastIndexBg = -1;
    std::vector<eng::Ref<eng::GameObject>> BgGameobject;
    int lastIndexCf = -1;
    std::vector<std::shared_ptr<eng::SpriteAtlas>> cardFaceAtlas;
    int totalProcess = 2;
    int currentProcess = 0;
    bool _loadBgAssetCoroutine = false;
    bool _LoadCFAssetCoroutine = false;

    void LoadBgAsset(int index);
    void LoadCFAsset(int index);

    // The download progress (0-1) of theme `index` while one of its parts is loading; nullopt
    // when nothing of it is loading. For the themes dialog's bar.
    std::optional<float> LoadingProgress(int index) const;
    // Overall progress of the first loads (for the boot screen).
    float BootProgress() const;
    // Points Resources2 at the "asset_server" of services.json, once per service (a test that set
    // the service up itself keeps its settings).
    static void ConfigureLoader();

protected:
    void Awake() override;

private:
    eng::Routine LoadBgAssetIEnumerator(int index);
    eng::Routine loadCFAssetIEnumerator(int index);
    void CountFinished();
    // At boot: the built-in theme instead, or, if that failed too, give up waiting.
    bool BootFallback(int& lastIndex, int failedIndex, const char* what);

    std::shared_ptr<R2_AssetT<BundlePrefab>> m_bgRequest;
    std::shared_ptr<R2_AssetT<eng::SpriteAtlas>> m_cfRequest;
    int m_bgLoading = -1, m_cfLoading = -1;
};
