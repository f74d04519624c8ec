#pragma once
// Loads a request from a bundle: the id is "[group:]bundle[|asset[|subAsset]]". Waits for the
// group's manifest, then the bundle, then its dependencies, then takes the asset out. Each step
// that cannot go on fails the request (no manifest, no bundle, a failed dependency, no asset).
#include "assets/R2_Loader.h"

#include <vector>

class R2_AssetBundle;
class R2_AssetBundleManifest;

class R2_AssetBundleLoader : public R2_Loader {
public:
    std::string bundleGroup;
    std::string bundleName;
    std::string assetName;
    std::string subAssetName;

    std::string LoaderName() const override { return "AssetBundle"; }
    // Splits an id into its four parts (group trimmed, bundle lower-cased).
    static void SplitId(const std::string& id, std::string& group, std::string& bundle, std::string& asset,
                        std::string& subAsset);
    void Update() override;

protected:
    void Load() override;

private:
    enum class Step { Manifest, Bundle, Dependencies, Done } m_step = Step::Manifest;
    std::shared_ptr<R2_AssetBundleManifest> m_manifest;
    std::shared_ptr<R2_AssetBundle> m_bundle;
    std::vector<std::shared_ptr<R2_AssetBundle>> m_dependencies;
};
