/*
 * Ranks a load request and settles it once. Complete checks a loaded value and turns an empty or
 * wrongly typed one into Fail; both ignore a request that is already done, so a late second result
 * changes nothing. Once validated is set, CanConfigure refuses further changes.
 */
#include "assets/R2_Asset.h"

#include "assets/R2_AssetBundle.h"
#include "assets/R2_AssetBundleLoader.h"
#include "assets/R2_AssetBundleManifest.h"
#include "assets/R2_Convert.h"
#include "assets/Resources2.h"
#include "engine/core/Log.h"

int R2_Asset::INSTANCE_COUNT = 0;

R2_Asset::R2_Asset() : createTime(Resources2::Now()), instanceIndex(INSTANCE_COUNT++) {}

bool R2_Asset::CanConfigure() const {
    if (validated) {
        eng::Log::Warning("Loader already started, can not change configuration!");
        return false;
    }
    return true;
}

// Looks up the manifest without creating one, so ranking a request starts no download. Until that
// manifest has loaded the plain priority counts; with a cached bundle a _priority of 5 becomes
// 1005.
int R2_Asset::EffectivePriority() const {
    if (!HasBit(location, R2_AssetLocation::AssetBundle)) return _priority;
    std::string group, bundle, assetName, sub;
    R2_AssetBundleLoader::SplitId(assetId, group, bundle, assetName, sub);
    const auto manifest = R2_AssetBundleManifest::Get("", group, false);
    if (!manifest) return _priority;
    const auto hash = manifest->GetHash128(bundle);
    return hash && R2_AssetBundle::HasCache(hash->ToString()) ? _priority + 1000 : _priority;
}

void R2_Asset::Complete(std::any data) {
    if (!data.has_value()) {
        Fail("Loaded is null (might because type mismatched)! " + TypeName(typeT));
        return;
    }
    if (!R2_Convert::Holds(typeT, data)) {
        Fail("Type missmatch! loaded value is not of type " + TypeName(typeT));
        return;
    }
    if (IsDone()) return;
    TriggerOnComplete(std::move(data));
    if (IsComplete()) OnTypedComplete();
}

void R2_Asset::Fail(const std::string& message) {
    if (IsDone()) return;
    if (location != R2_AssetLocation::Resources) eng::Log::Warning("Error loading {}\n{}", url.empty() ? assetId : url, message);
    TriggerOnError(message);
}
