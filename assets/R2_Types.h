#pragma once
// The small enumerations and value types of the loader (Resources2 and its R2_* records).
#include <cstdint>
#include <string>

// Where a request may be loaded from (a bit set).
enum class R2_AssetLocation : int {
    Unknown = 0,
    Resources = 1,
    StreamingAssets = 2,
    Web = 4,
    AssetBundle = 8,
    Local = 32,
    WebCache = 36,
    Updatable_Resources = 37,
    Updatable_StreamingAsset = 38,
};
inline bool HasBit(R2_AssetLocation value, R2_AssetLocation bit) {
    return (static_cast<int>(value) & static_cast<int>(bit)) != 0;
}
std::string LocationName(R2_AssetLocation location);

enum class R2_ProcessStatus : int {
    Idle = 0, Validate = 1, Start = 2, Download = 3, Dependency = 4, Wait4Retry = 5, Error = 6, Cancel = 7, Complete = 8,
};
std::string StatusName(R2_ProcessStatus status);

enum class R2_LogStatus : int { QUEUE = 0, START = 1, COMPLETE = 2, ERROR = 3 };
enum class R2_LogLocation : int { None = 0, Resources = 1, StreamingAssets = 2, Local = 3, Web = 4, AssetBundle = 5 };

// The bits of an updater's state: the phase and, per source, loading / loaded / failed.
namespace R2_UpdateState {
constexpr int Idle = 0;
constexpr int M = 7, Local = 1, Remote = 2, AssetBundle = 3, Complete = 4, Error = 5;
constexpr int EM = 48, E0 = 16, E1 = 32, E2 = 48;
constexpr int LM = 192, BL0 = 64, BL1 = 128, BL2 = 192;
constexpr int RM = 768, BR0 = 256, BR1 = 512, BR2 = 768;
constexpr int L1 = 129, L2 = 193, L1_R0 = 388, L1_R1 = 644, L1_R2 = 900;
constexpr int L2_E0 = 209, L2_E1 = 225, L2_E2 = 241, L2_E1_R0 = 481, L2_E1_R1 = 737, L2_E1_R2 = 993;
constexpr int L2_E2_R0 = 497, L2_E2_R1 = 753, L2_E2_R2 = 1009;
constexpr int R1 = 514, R2 = 770, R2_L0 = 834, R2_L1 = 898, R2_L2 = 962, R2_L2_E0 = 978, R2_L2_E1 = 994, R2_L2_E2 = 1010;
constexpr int E1_only = 32, E2_only = 48;
} // namespace R2_UpdateState

// What a request asks for. The loaded value travels as std::shared_ptr of the matching type:
// Text std::string, Bytes R2_Bytes, Texture eng::Texture, SpriteAtlas eng::SpriteAtlas, Prefab
// BundlePrefab (a scene-object template from a bundle), AssetBundle eng::AssetBundle.
enum class R2_AssetType { Text, Bytes, Texture, SpriteAtlas, Prefab, AssetBundle };
std::string TypeName(R2_AssetType type);

struct R2_Bytes {
    std::string data;
};
