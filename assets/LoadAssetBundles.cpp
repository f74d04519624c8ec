/*
 * Runs one background load and one card-set load at a time, each as a coroutine, and hands the
 * results to ThemesManager. LoadBgAsset and LoadCFAsset record the wanted theme and start a
 * routine only if none of that kind is running. Each routine compares its own index with the
 * recorded one at its end and starts again if they differ. Finished loads are counted in
 * currentProcess, from which doneLoading and the boot progress follow.
 */
#include "assets/LoadAssetBundles.h"

#include "assets/AssetServerSetting.h"
#include "assets/BundlePrefab.h"
#include "assets/Resources2.h"
#include "presentation/ThemesManager.h"

#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace {
// Set on the service once the game's settings were applied (or a test applied its own).
bool g_configuredService = false;
// Used only to compare addresses, never dereferenced; a service at another address is configured
// anew.
const Resources2* g_configuredFor = nullptr;
} // namespace

// Called from Awake and again by each load. If no service exists yet it returns without setting
// the marks, so a later call can still do the work.
void LoadAssetBundles::ConfigureLoader() {
    Resources2* api = Resources2::Api();
    if (!api || (g_configuredService && g_configuredFor == api)) return;
    g_configuredService = true;
    g_configuredFor = api;
    if (api->config.urlConfig && !api->config.urlConfig->assetBundlePath.empty()) return;  // set by a test
    // The changes go into a copy with a new URL config, so the object the service still shares is
    // not written to.
    R2_Config config = api->config;
    config.urlConfig = std::make_shared<R2_URLConfig>();
    if (const auto setting = AssetServerSetting::Read(eng::Folders::Data())) {
        config.urlConfig->assetBundlePath = setting->url;
        api->manifestDigest = setting->manifestDigest;
        eng::Log::Info("Themes: downloading from {}", setting->url);
    } else {
        eng::Log::Info("Themes: no asset server configured; the built-in and cached themes only");
    }
    api->SetConfig(config, true);
}

void LoadAssetBundles::Awake() { ConfigureLoader(); }

void LoadAssetBundles::LoadBgAsset(int index) {
    // Recorded before the check below: while theme 2 loads, calls for 3 and then 4 leave 4 here,
    // and 3 is never requested.
    lastIndexBg = index;
    if (_loadBgAssetCoroutine) return;
    _loadBgAssetCoroutine = true;
    StartRoutine(LoadBgAssetIEnumerator(index));
}

void LoadAssetBundles::LoadCFAsset(int index) {
    lastIndexCf = index;
    if (_LoadCFAssetCoroutine) return;
    _LoadCFAssetCoroutine = true;
    StartRoutine(loadCFAssetIEnumerator(index));
}

// Counts up to totalProcess and then stops, so theme changes after the boot have no effect on it.
void LoadAssetBundles::CountFinished() {
    if (currentProcess < totalProcess && ++currentProcess == totalProcess) doneLoading = true;
}

// `lastIndex` refers to lastIndexBg or lastIndexCf, and changing it is what triggers the fallback:
// if theme 5 fails, it goes from 5 to 0, and the routine's closing check sees 0 != 5 and loads 0.
// Nothing happens after the boot, or when another theme was asked for meanwhile, since that one
// loads next anyway.
bool LoadAssetBundles::BootFallback(int& lastIndex, int failedIndex, const char* what) {
    if (doneLoading || lastIndex != failedIndex) return false;
    if (failedIndex != BuiltInTheme) {
        eng::Log::Warning("Themes: the {} of theme {} cannot load now; the built-in theme {} is used for this run",
                          what, failedIndex, BuiltInTheme);
        lastIndex = BuiltInTheme;
        return true;
    }
    // Even the built-in theme failed: the table shows plain boxes, but the game starts.
    eng::Log::Error("Themes: the built-in {} cannot load either; starting without it", what);
    // The failure counts as a finished part; otherwise doneLoading would stay false and the boot
    // would wait on.
    CountFinished();
    return false;
}

eng::Routine LoadAssetBundles::LoadBgAssetIEnumerator(int index) {
    co_await eng::NextFrame{};
    ConfigureLoader();
    const std::string name = "bg" + std::to_string(index) + "(Clone)";
    eng::GameObject* found = nullptr;
    // A Ref gives null once its object is gone, hence the test before Name().
    for (const auto& ref : BgGameobject)
        if (ref.Get() && ref.Get()->Name() == name) found = ref.Get();
    if (found) {
        ThemesManager::Instance()->ChangeBG(found, index);
        CountFinished();
    } else {
        m_bgLoading = index;
        m_bgRequest = Resources2::Api()->Load_AssetBundle<BundlePrefab>("bg/bg" + std::to_string(index), R2_AssetType::Prefab);
        // (Only `this` is captured: GCC 12 destroys captured objects of a co_await temporary twice.)
        co_await eng::WaitUntil([this] { return !m_bgRequest || m_bgRequest->IsDone(); });
        // Moving the request out empties the member before CountFinished runs, so BootProgress
        // does not count this load twice.
        auto request = std::move(m_bgRequest);
        m_bgLoading = -1;
        if (!request || !request->IsComplete() || !request->dataT) {
            eng::Log::Error("LoadBgAssetIEnumerator error {}", request ? request->error : std::string("no loader"));
            BootFallback(lastIndexBg, index, "background");
        } else {
            ThemesManager* themes = ThemesManager::Instance();
            eng::GameObject* go = request->dataT->Instantiate(themes->Pool());
            go->Transform()->SetLocalScale(eng::Vector3::One());
            BgGameobject.emplace_back(go);
            // If another theme was chosen during the load, the new object is kept for later but
            // not shown.
            if (index == lastIndexBg) themes->ChangeBG(go, index);
            CountFinished();
        }
    }
    // The flag must be cleared before the restart, or LoadBgAsset would return at once and the
    // last choice would never load.
    _loadBgAssetCoroutine = false;
    if (lastIndexBg != index) LoadBgAsset(lastIndexBg);
}

eng::Routine LoadAssetBundles::loadCFAssetIEnumerator(int index) {
    co_await eng::NextFrame{};
    ConfigureLoader();
    const std::string name = "card/" + std::to_string(index);
    std::shared_ptr<eng::SpriteAtlas> found;
    for (const auto& atlas : cardFaceAtlas)
        if (atlas && atlas->Name() == name) found = atlas;
    if (found) {
        ThemesManager::Instance()->ChangeCard(found);
        CountFinished();
    } else {
        m_cfLoading = index;
        m_cfRequest = Resources2::Api()->Load_AssetBundle<eng::SpriteAtlas>(name, R2_AssetType::SpriteAtlas);
        // The request sits in a member so that this wait and the progress methods can both reach
        // it.
        co_await eng::WaitUntil([this] { return !m_cfRequest || m_cfRequest->IsDone(); });
        auto request = std::move(m_cfRequest);
        m_cfLoading = -1;
        if (!request || !request->IsComplete() || !request->dataT) {
            eng::Log::Error("loadCFAssetIEnumerator error {}", request ? request->error : std::string("no loader"));
            BootFallback(lastIndexCf, index, "card set");
        } else {
            if (index == lastIndexCf) ThemesManager::Instance()->ChangeCard(request->dataT);
            cardFaceAtlas.push_back(request->dataT);
            CountFinished();
        }
    }
    _LoadCFAssetCoroutine = false;
    if (lastIndexCf != index) LoadCFAsset(lastIndexCf);
}

std::optional<float> LoadAssetBundles::LoadingProgress(int index) const {
    const bool bg = m_bgLoading == index && m_bgRequest;
    const bool cf = m_cfLoading == index && m_cfRequest;
    if (!bg && !cf) return std::nullopt;
    const float b = bg ? m_bgRequest->Progress() : 1.0f;
    const float c = cf ? m_cfRequest->Progress() : 1.0f;
    return (b + c) * 0.5f;
}

// Finished parts count 1 each and running ones their fraction: one done and one at 0.5 gives 1.5 /
// 2 = 0.75. The cap matters after the boot, when a new load adds to a full count.
float LoadAssetBundles::BootProgress() const {
    float p = static_cast<float>(currentProcess);
    if (m_bgRequest) p += m_bgRequest->Progress();
    if (m_cfRequest) p += m_cfRequest->Progress();
    return std::min(1.0f, p / static_cast<float>(totalProcess));
}
