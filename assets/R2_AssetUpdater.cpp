/*
 * Takes one request through its sources until one delivers or none is left, and may then go on to
 * the web to refresh the local copy. StartLoad picks the first source; Attach installs handlers
 * that record the result in the status bits and call Evaluate, which picks the next source or ends
 * the run. Loaders are only prepared here, with loaderChanged raised for each new one. The
 * handlers hold a raw pointer to the updater, so it must outlive them.
 */
#include "assets/R2_AssetUpdater.h"

#include "assets/R2_AssetBundleLoader.h"
#include "assets/R2_FileIOLoader.h"
#include "assets/R2_ResourcesLoader.h"
#include "assets/R2_Unity.h"
#include "assets/R2_WebLoader.h"
#include "assets/Resources2.h"
#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <filesystem>

namespace S = R2_UpdateState;
namespace fs = std::filesystem;

int R2_AssetUpdater::COUNT = 0;

R2_AssetUpdater::R2_AssetUpdater(std::shared_ptr<R2_Asset> request) : asset(std::move(request)) {
    updaterId = COUNT++;
    asset->stLoadTime = Resources2::Now();
}

std::string R2_AssetUpdater::BasePath(R2_AssetLocation source) const {
    if (asset->customURL) {
        // A custom path is used as it stands, without the platform folder added below; an empty
        // one falls through to the global configuration.
        std::string custom = asset->customURL->GetBasePath(source);
        if (!custom.empty()) return custom;
    }
    auto& global = Resources2::GlobalURLConfig();
    std::string base = global ? global->GetBasePath(source) : std::string();
    if (source == R2_AssetLocation::Web && asset->typeT == R2_AssetType::AssetBundle) base += R2_Unity::PlatformName() + "/";
    return base;
}

void R2_AssetUpdater::StartLoad() {
    started = true;
    asset->TriggerOnStart();
    const R2_AssetLocation loc = asset->location;
    // The bundle source excludes the others: its result, good or bad, goes straight to the
    // request, with no fallback and no call to Evaluate.
    if (HasBit(loc, R2_AssetLocation::AssetBundle)) {
        status = S::AssetBundle;
        auto next = std::make_shared<R2_AssetBundleLoader>();
        next->Init(asset, BasePath(R2_AssetLocation::AssetBundle));
        next->onComplete = [this](const std::any& data) {
            asset->Complete(data);
            End();
        };
        next->onError = [this](bool, const std::string& message) {
            asset->Fail(message);
            End();
        };
        loader = next;
        loaderChanged = true;
        return;
    }
    // Attach's handler writes no local copy of a bundle, so the web goes first when both bits are
    // set.
    if (asset->typeT == R2_AssetType::AssetBundle && asset->preferLocalContent) asset->preferLocalContent = false;
    const bool embedded = HasBit(loc, R2_AssetLocation::Resources) || HasBit(loc, R2_AssetLocation::StreamingAssets);
    if (HasBit(loc, R2_AssetLocation::Web)) {
        if (HasBit(loc, R2_AssetLocation::Local)) {
            // Neither branch lets its source report an error, because Evaluate still has others to
            // try and a later attempt reports instead.
            if (asset->preferLocalContent) {
                status = (status & ~S::M) | S::Local;
                LoadLocal(true, false);
            } else {
                status = (status & ~S::M) | S::Remote;
                LoadRemote(true, false);
            }
        } else {
            status = (status & ~S::M) | S::Remote;
            // The web reports its own failure only when no built-in source can follow it.
            LoadRemote(true, !embedded);
        }
        return;
    }
    if (HasBit(loc, R2_AssetLocation::Local)) {
        status = (status & ~S::M) | S::Local;
        LoadLocal(true, !embedded);
        return;
    }
    LoadEmbedded(true, true);
}

void R2_AssetUpdater::Attach(const std::shared_ptr<R2_Loader>& next, R2_AssetLocation source, int loadingBits,
                             int loadedBits, int failedBits, int mask, bool reportComplete, bool reportError) {
    // Only this source's bits change, so the results of earlier sources stay readable in status
    // and Evaluate can tell what was already tried.
    status = (status & ~mask) | loadingBits;
    next->Init(asset, BasePath(source));
    // The order matters: the state is re-evaluated (which may start a background refresh) before
    // the request hears of the result, so a completed request reads as L1_R0 while it refreshes.
    next->onComplete = [this, loadedBits, mask, reportComplete, source](const std::any& data) {
        status = (status & ~mask) | loadedBits;
        const auto self = asset;
        Evaluate();
        // Web data is stored even when the request was already completed from another source and
        // this load is a silent refresh.
        if (source == R2_AssetLocation::Web && self->typeT != R2_AssetType::AssetBundle &&
            HasBit(self->location, R2_AssetLocation::Local))
            WriteLocalCopy(data);
        // IsDone() keeps a request that finished while this source was loading from getting a
        // second result.
        if (reportComplete && !self->IsDone()) {
            status = (status & ~S::M) | S::Complete;
            self->Complete(data);
        }
    };
    next->onError = [this, failedBits, mask, reportError](bool, const std::string& message) {
        status = (status & ~mask) | failedBits;
        const auto self = asset;
        Evaluate();
        if (reportError && !self->IsDone()) {
            status = (status & ~S::M) | S::Error;
            self->Fail(message);
        }
    };
    // This may run inside the handler of the loader being replaced; R2_Loader calls a copy of that
    // handler, so it survives the swap.
    loader = next;
    loaderChanged = true;
}

void R2_AssetUpdater::LoadLocal(bool reportComplete, bool reportError) {
    if (!HasBit(asset->location, R2_AssetLocation::Local)) {
        // A source the request does not allow counts as failed at once. Evaluate thus re-enters
        // itself through here until it finds a usable source or a final state.
        status = (status & ~S::LM) | S::BL2;
        Evaluate();
        return;
    }
    Attach(std::make_shared<R2_FileIOLoader>(), R2_AssetLocation::Local, S::BL0, S::BL1, S::BL2, S::LM, reportComplete,
           reportError);
}

void R2_AssetUpdater::LoadRemote(bool reportComplete, bool reportError) {
    if (!HasBit(asset->location, R2_AssetLocation::Web)) {
        status = (status & ~S::RM) | S::BR2;
        Evaluate();
        return;
    }
    Attach(std::make_shared<R2_WebLoader>(), R2_AssetLocation::Web, S::BR0, S::BR1, S::BR2, S::RM, reportComplete,
           reportError);
}

void R2_AssetUpdater::LoadEmbedded(bool reportComplete, bool reportError) {
    const bool resources = HasBit(asset->location, R2_AssetLocation::Resources);
    const bool streaming = HasBit(asset->location, R2_AssetLocation::StreamingAssets);
    if (!resources && !streaming) {
        status = (status & ~S::EM) | S::E2;
        Evaluate();
        return;
    }
    if (resources && streaming)
        eng::Log::Warning("Asset can not be in both place Resources & Streaming Assets ? What the different, then?\n"
                          "Why bother moving from StreamingAssets to Resources or vice versal?");
    // With both bits set only Resources is tried; its failure does not move on to StreamingAssets.
    if (resources)
        Attach(std::make_shared<R2_ResourcesLoader>(), R2_AssetLocation::Resources, S::E0, S::E1, S::E2, S::EM,
               reportComplete, reportError);
    else
        Attach(std::make_shared<R2_WebLoader>(), R2_AssetLocation::StreamingAssets, S::E0, S::E1, S::E2, S::EM,
               reportComplete, reportError);
}

void R2_AssetUpdater::Evaluate() {
    if (ended) return;
    const bool embedded = HasBit(asset->location, R2_AssetLocation::Resources) ||
                          HasBit(asset->location, R2_AssetLocation::StreamingAssets);
    switch (status) {
    case S::L1: {
        // Both times are seconds since the epoch. A copy 299 seconds old ends the run; from 300 on
        // the web is asked without reporting, since the request is completed from the copy.
        const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        if (now - asset->lastModification < 300.0) End();
        else LoadRemote(false, false);
        return;
    }
    // The built-in source may report its error only when no web source remains; otherwise L2_E2
    // gives the web the last word.
    case S::L2: LoadEmbedded(true, !HasBit(asset->location, R2_AssetLocation::Web)); return;
    // The built-in data completes the request, while the silent web load can leave a local copy
    // for later requests.
    case S::L2_E1: LoadRemote(false, false); return;
    case S::L2_E2: LoadRemote(true, true); return;
    case S::R2: LoadLocal(true, !embedded); return;
    case S::R2_L2: LoadEmbedded(true, true); return;
    // Nothing is left to try. End() runs before Attach's handler reports, so ended can be true
    // while the request still waits for its result.
    case S::E1_only:
    case S::E2_only:
    case S::R1:
    case S::L1_R1:
    case S::L1_R2:
    case S::R2_L1:
    case S::L2_E1_R1:
    case S::L2_E1_R2:
    case S::L2_E2_R1:
    case S::L2_E2_R2:
    case S::R2_L2_E1:
    case S::R2_L2_E2: End(); return;
    default: break;
    }
    // A source still loading: wait for it.
    if ((status & S::LM) == S::BL0 || (status & S::RM) == S::BR0 || (status & S::EM) == S::E0) return;
    eng::Log::Warning("{} Unsupported state : {}", asset->assetId, status);
    End();
}

void R2_AssetUpdater::WriteLocalCopy(const std::any& data) {
    std::string bytes;
    // Only text and raw bytes can be written back; a decoded value such as a texture gets no local
    // copy.
    if (auto* t = std::any_cast<std::shared_ptr<std::string>>(&data)) bytes = **t;
    else if (auto* b = std::any_cast<std::shared_ptr<R2_Bytes>>(&data)) bytes = (*b)->data;
    else return;
    // The id without ":;?&%=", and "//" as "/".
    std::string rel;
    // For example "img//a?v=1" becomes "img/av1".
    for (char c : asset->assetId) {
        if (std::string_view(":;?&%=").find(c) != std::string_view::npos) continue;
        if (c == '/' && !rel.empty() && rel.back() == '/') continue;
        rel.push_back(c);
    }
    auto& global = Resources2::GlobalURLConfig();
    const fs::path base = global ? global->GetBasePath(R2_AssetLocation::Local) : eng::Folders::Data().string();
    const fs::path target = eng::Folders::SafeJoin(base, fs::path(rel));
    if (target.empty()) {
        eng::Log::Warning("Not writing a local copy of <{}>: the path would leave the local folder", asset->assetId);
        return;
    }
    // The error_code form keeps a filesystem error from throwing here, which would stop the
    // handler before it completes the request.
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    eng::FileIO::WriteAtomic(target, bytes);
}

void R2_AssetUpdater::Abort() {
    if (loader && !loader->IsEnded()) {
        // Clearing the handlers first keeps anything EndRoutine() triggers from reaching the
        // request, which is left neither completed nor failed by this call.
        loader->onComplete = nullptr;
        loader->onError = nullptr;
        loader->EndRoutine();
    }
    End();
}

void R2_AssetUpdater::End() {
    // The request is not told anything here; it stays referenced by asset, and only the loader is
    // released.
    ended = true;
    loader.reset();
}
