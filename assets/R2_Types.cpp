/*
 * Gives printable names for the loader's enumerations, for use in its warnings and error messages;
 * a value without a name comes back as its number or, for asset types, as "?".
 */
#include "assets/R2_Types.h"

std::string LocationName(R2_AssetLocation location) {
    // Compares whole values, not single bits: Resources with Web (1 + 4) has no case and gives
    // "5".
    switch (location) {
    case R2_AssetLocation::Unknown: return "Unknown";
    case R2_AssetLocation::Resources: return "Resources";
    case R2_AssetLocation::StreamingAssets: return "StreamingAssets";
    case R2_AssetLocation::Web: return "Web";
    case R2_AssetLocation::AssetBundle: return "AssetBundle";
    case R2_AssetLocation::Local: return "Local";
    case R2_AssetLocation::WebCache: return "WebCache";
    case R2_AssetLocation::Updatable_Resources: return "Updatable_Resources";
    case R2_AssetLocation::Updatable_StreamingAsset: return "Updatable_StreamingAsset";
    }
    return std::to_string(static_cast<int>(location));
}

std::string StatusName(R2_ProcessStatus status) {
    // Indexed by the enumerator's value, so the order must follow R2_ProcessStatus and the 9 below
    // must match the list's length.
    static const char* names[] = {"Idle", "Validate", "Start", "Download", "Dependency", "Wait4Retry", "Error", "Cancel", "Complete"};
    const int i = static_cast<int>(status);
    return i >= 0 && i < 9 ? names[i] : std::to_string(i);
}

std::string TypeName(R2_AssetType type) {
    switch (type) {
    case R2_AssetType::Text: return "Text";
    case R2_AssetType::Bytes: return "Bytes";
    case R2_AssetType::Texture: return "Texture";
    case R2_AssetType::SpriteAtlas: return "SpriteAtlas";
    case R2_AssetType::Prefab: return "GameObject";
    case R2_AssetType::AssetBundle: return "AssetBundle";
    }
    return "?";
}
