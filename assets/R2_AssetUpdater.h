#pragma once
// The source pipeline of one request: which sources are tried in which order (the bundle; or the
// local copy, the web and the built-in resources by the request's location bits), as a bit state
// re-evaluated after each source. It may outlive its request while a background refresh of the
// local copy runs.
#include "assets/R2_Asset.h"
#include "assets/R2_URLConfig.h"

#include <memory>

class R2_Loader;

class R2_AssetUpdater {
public:
    static int COUNT;

    int updaterId = 0;
    bool ended = false;
    bool loaderChanged = false;
    std::shared_ptr<R2_Loader> loader;
    std::shared_ptr<R2_Asset> asset;
    int status = 0;
    bool started = false;

    explicit R2_AssetUpdater(std::shared_ptr<R2_Asset> request);

    void StartLoad();
    // Stops at once: the loader's routine ends (giving back its running slot) and nothing more
    // reaches the request.
    void Abort();

private:
    void LoadLocal(bool reportComplete, bool reportError);
    void LoadRemote(bool reportComplete, bool reportError);
    void LoadEmbedded(bool reportComplete, bool reportError);
    void Attach(const std::shared_ptr<R2_Loader>& next, R2_AssetLocation source, int loadingBits, int loadedBits,
                int failedBits, int mask, bool reportComplete, bool reportError);
    void Evaluate();
    void End();
    std::string BasePath(R2_AssetLocation source) const;
    void WriteLocalCopy(const std::any& data);
};
