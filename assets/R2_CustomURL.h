#pragma once
// Base paths of one request's sources (each may be empty: the global configuration is used).
#include "assets/R2_Types.h"

#include <string>

class R2_CustomURL {
public:
    std::string localPath;
    std::string webPath;
    std::string assetBundlePath;
    bool useCacheManifestAssetBundle = false;
    std::string streamingAssetPath;

    virtual ~R2_CustomURL() = default;
    // The base path of `location`, uncleaned; "" for Resources and (with a warning) unknown ones.
    virtual std::string GetBasePath(R2_AssetLocation location);
};
