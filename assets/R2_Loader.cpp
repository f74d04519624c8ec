/*
 * Gives the source loaders a shared life cycle: Init binds the request, Start takes a running slot
 * and calls Load, and the first Trigger call ends the routine and reports. m_counted pairs the
 * slot's increment with one decrement.
 */
#include "assets/R2_Loader.h"

#include "assets/Resources2.h"

#include <limits>

R2_Loader& R2_Loader::Init(std::shared_ptr<R2_Asset> request, const std::string& basePath) {
    asset = std::move(request);
    asset->basePath = basePath;
    // No separator is inserted, so basePath must bring its own: "data/" and "a.txt" give
    // "data/a.txt".
    asset->url = Resources2::IsAbsoluteURL(asset->assetId) ? asset->assetId : basePath + asset->assetId;
    return *this;
}

bool R2_Loader::canStartRoutine() {
    if (Unlimited()) return true;
    Resources2* api = Resources2::Api();
    return !api || api->runningLoaders[LoaderName()] < Loader_M;
}

void R2_Loader::Start() {
    if (Resources2* api = Resources2::Api(); api && !Unlimited()) {
        ++api->runningLoaders[LoaderName()];
        m_counted = true;
    }
    Load();
}

void R2_Loader::End() {
    if (m_counted) {
        m_counted = false;
        if (Resources2* api = Resources2::Api()) --api->runningLoaders[LoaderName()];
    }
}

void R2_Loader::TriggerComplete(std::any data) {
    if (m_reported) return;
    m_reported = true;
    // The handler is copied because it may release this loader. Ending the routine first frees the
    // slot before the handler prepares another one.
    auto cb = onComplete;
    if (!_ended) EndRoutine();
    if (cb) cb(data);
}

void R2_Loader::TriggerError(bool critical, const std::string& message) {
    if (m_reported) return;
    m_reported = true;
    auto cb = onError;
    if (!_ended) EndRoutine();
    if (cb) cb(critical, message);
}

void R2_Loader::TriggerProgress(std::uint64_t loaded, std::uint64_t total) {
    if (!asset || total == 0) return;
    const auto clamp = [](std::uint64_t v) {
        // Progress takes int, so 3000000000 bytes are passed as 2147483647.
        return static_cast<int>(std::min<std::uint64_t>(v, std::numeric_limits<int>::max()));
    };
    asset->TriggerOnProgress(clamp(loaded), clamp(total), Resources2::Now());
}
