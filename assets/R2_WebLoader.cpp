/*
 * Loads an asset by download: Load joins or starts a shared R2_WWW, and Update polls it, passing
 * on progress until it ends and its bytes can be converted.
 */
#include "assets/R2_WebLoader.h"

#include "assets/R2_Cache.h"
#include "assets/R2_Convert.h"
#include "assets/R2_WWW.h"
#include "assets/Resources2.h"

void R2_WebLoader::Load() {
    Resources2* api = Resources2::Api();
    const std::string key = asset->hash128 ? asset->hash128->ToString() : asset->url;
    if (api && api->webCache) www = api->webCache->Get<R2_WWW>(key);
    // A download that ended with an error is replaced, so a new request tries again; one that
    // ended well is reused without a second transfer.
    if (!www || (www->IsEnded() && !www->error.empty())) {
        www = std::make_shared<R2_WWW>(asset->url);
        if (api) {
            www->timeout = static_cast<float>(api->config.timeOut);
            www->maxRetry = api->config.maxRetry;
            www->retryDelay = static_cast<float>(api->config.retryDelay);
            if (api->webCache) api->webCache->Add(key, www);
        }
        www->StartRoutine();
    }
}

void R2_WebLoader::Update() {
    if (_ended || !www) return;
    if (!www->IsEnded()) {
        TriggerProgress(www->Downloaded(), www->ExpectedTotal());
        return;
    }
    if (!www->error.empty()) {
        TriggerError(false, www->error);
        return;
    }
    std::string error;
    // The bytes are not moved out, because other loaders may share this download.
    auto value = R2_Convert::FromBytes(asset->typeT, www->bytes, asset->url, error);
    if (!value) {
        TriggerError(false, error.empty() ? "Unsupported load type <" + TypeName(asset->typeT) + "> \n" + asset->url : error);
        return;
    }
    TriggerComplete(std::move(*value));
}
