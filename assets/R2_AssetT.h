/*
 * Adds a typed result and typed callbacks to a load request. Callbacks are collected while
 * CanConfigure() holds; on completion OnTypedComplete takes the value out of loadedData, stores it
 * in dataT and hands it to the typed callbacks. T must be the type R2_Convert produces for typeT,
 * since the two are matched only at run time.
 */
#pragma once
// A typed load request (see R2_Types.h for the type of each R2_AssetType). Set_* return the request
// so calls chain, and change nothing once the request has left the queue.
#include "assets/R2_Asset.h"

#include "engine/core/Log.h"

#include <functional>
#include <memory>

template <typename T>
class R2_AssetT : public R2_Asset {
public:
    std::vector<std::function<void(const std::shared_ptr<T>&)>> _onCompleteT;
    std::shared_ptr<T> dataT;

    explicit R2_AssetT(R2_AssetType type) { typeT = type; }

    R2_AssetT& Set_Priority(int priority) {
        if (CanConfigure()) _priority = priority;
        return *this;
    }
    R2_AssetT& PreferWebContent() {
        preferLocalContent = false;
        return *this;
    }
    R2_AssetT& Set_CustomURL(std::shared_ptr<R2_CustomURL> custom) {
        if (!CanConfigure()) return *this;
        if (customURL) eng::Log::Warning("customURL already set!");
        else customURL = std::move(custom);
        return *this;
    }
    R2_AssetT& Set_Hash128(const eng::Hash128& hash) {
        if (!CanConfigure()) return *this;
        // The first hash stays: setting A and then B keeps A and logs a warning.
        if (typeT != R2_AssetType::AssetBundle)
            eng::Log::Warning("Something wrong, Set_Hash128 only valid for loading AssetBundles from the web!");
        else if (hash128) eng::Log::Warning("Something wrong, hash128 already set!");
        else hash128 = hash;
        return *this;
    }
    R2_AssetT& Set_OnComplete(std::function<void(const std::shared_ptr<T>&)> callback) {
        if (callback && CanConfigure()) _onCompleteT.push_back(std::move(callback));
        return *this;
    }
    R2_AssetT& Set_OnError(std::function<void(const std::string&)> callback) {
        if (callback && CanConfigure()) _onError.push_back(std::move(callback));
        return *this;
    }
    R2_AssetT& Set_OnProgress(std::function<void(float)> callback) {
        if (callback && CanConfigure()) _onProgress.push_back(std::move(callback));
        return *this;
    }

protected:
    void OnTypedComplete() override {
        // any_cast needs the exact type, a shared_ptr to T. On a mismatch dataT keeps its value,
        // null by default, and the callbacks still run with it.
        if (auto* p = std::any_cast<std::shared_ptr<T>>(&loadedData)) dataT = *p;
        // Looping over a copy lets a callback change _onCompleteT without invalidating the
        // iteration.
        for (auto& cb : std::vector(_onCompleteT)) cb(dataT);
    }
};
