/*
 * Returns the stored path of one source unchanged; an empty result, as for Resources, makes
 * R2_AssetUpdater::BasePath fall back to the global configuration.
 */
#include "assets/R2_CustomURL.h"

#include "engine/core/Log.h"

std::string R2_CustomURL::GetBasePath(R2_AssetLocation location) {
    switch (location) {
    case R2_AssetLocation::Resources: return "";
    case R2_AssetLocation::StreamingAssets: return streamingAssetPath;
    case R2_AssetLocation::Web: return webPath;
    case R2_AssetLocation::AssetBundle: return assetBundlePath;
    case R2_AssetLocation::Local: return localPath;
    default: eng::Log::Warning("Getting BasePath at unsupported location : {}", LocationName(location)); return "";
    }
}
