/*
 * Supplies the base paths that relative asset locations are resolved against. The first
 * GetBasePath call normalises the configured paths and sets validated; later calls return the
 * stored values, so a path changed after that is not cleaned again.
 */
#include "assets/R2_URLConfig.h"

#include "engine/core/Folders.h"
#include "engine/core/Log.h"

#include <algorithm>

bool R2_URLConfig::loggedDefaultWebPath = false;

std::string R2_URLConfig::Clean(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    const auto first = path.find_first_not_of(" \t\r\n");
    const auto last = path.find_last_not_of(" \t\r\n");
    path = first == std::string::npos ? std::string() : path.substr(first, last - first + 1);
    // Blank input becomes "/", so GetBasePath skips Clean for unset web and bundle paths: they
    // must stay empty for the warnings to appear.
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string R2_URLConfig::GetBasePath(R2_AssetLocation location) {
    if (!validated) {
        validated = true;
        // Must run only once, since a second pass would put the data folder in front of localPath
        // again.
        localPath = Clean(eng::Folders::Data().string() + "/" + localPath);
        if (!assetBundlePath.empty()) assetBundlePath = Clean(assetBundlePath);
        if (!webPath.empty()) webPath = Clean(webPath);
    }
    switch (location) {
    case R2_AssetLocation::Resources: return "";
    case R2_AssetLocation::StreamingAssets: return Clean(eng::Folders::Streaming().string());
    case R2_AssetLocation::Local: return localPath;
    case R2_AssetLocation::Web:
        if (webPath.empty() && !loggedDefaultWebPath) {
            loggedDefaultWebPath = true;
            eng::Log::Warning(
                "Default Web path not configured, you wont' be able to load resources from the web using relative links");
        }
        return webPath;
    case R2_AssetLocation::AssetBundle:
        if (assetBundlePath.empty())
            eng::Log::Warning("Default AssetBundle Path not configured, you wont' be able to load AssetBundle from the web");
        return assetBundlePath;
    default: eng::Log::Warning("Getting BasePath at unsupported location : {}", LocationName(location)); return "";
    }
}
