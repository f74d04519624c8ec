#pragma once
// One load request without its type: what to load (id, type, locations), its priority and the
// state the source pipeline keeps on it. R2_AssetT<T> adds the typed result and callbacks.
#include "assets/R2_CustomURL.h"
#include "assets/R2_Process.h"
#include "engine/assets/Hash128.h"

#include <memory>
#include <optional>
#include <string>

class R2_Asset : public R2_Process, public std::enable_shared_from_this<R2_Asset> {
public:
    static int INSTANCE_COUNT;

    bool validated = false;
    std::string globalId, localId;
    int _priority = 0;
    bool preferLocalContent = true;
    int retry = 0, maxRetry = 0;
    float timeOut = 0.0f;
    double stLoadTime = 0.0;
    double createTime = 0.0;
    R2_AssetLocation location = R2_AssetLocation::Unknown;
    R2_AssetType typeT = R2_AssetType::Bytes;
    std::string assetId;
    std::shared_ptr<R2_CustomURL> customURL;
    std::optional<eng::Hash128> hash128;
    int instanceIndex = 0;
    std::string basePath;
    std::string url;
    double lastModification = 0.0;  // seconds since the epoch, of the local file read

    R2_Asset();

    // The priority the queue sorts by: +1000 for a bundle already in the local cache.
    int EffectivePriority() const;
    // Checks the loaded value against the requested type and completes, or fails with the reason.
    void Complete(std::any data);
    // Logs "Error loading <url>" (not for built-in-only requests) and fails the request.
    void Fail(const std::string& message);

    // Configuration; refused with a warning once the request has left the queue.
    bool CanConfigure() const;

protected:
    virtual void OnTypedComplete() {}
};
