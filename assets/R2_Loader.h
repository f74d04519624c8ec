#pragma once
// The base of the source loaders: a routine that loads one request from one source and reports
// to its updater. At most `Loader_M` routines of one kind run at once; the running count is given
// back exactly once, when the routine ends (also when it ends early on a time-out).
#include "assets/R2_Asset.h"
#include "assets/R2_Routine.h"

#include <any>
#include <functional>
#include <memory>
#include <string>

class R2_Loader : public R2_Routine {
public:
    static constexpr int Loader_M = 5;

    std::shared_ptr<R2_Asset> asset;
    std::function<void(const std::any&)> onComplete;
    std::function<void(bool critical, const std::string& message)> onError;

    virtual std::string LoaderName() const = 0;
    R2_Loader& Init(std::shared_ptr<R2_Asset> request, const std::string& basePath);

    bool canStartRoutine() override;
    void Start() override;
    std::string Text() const override { return LoaderName() + " " + (asset ? asset->url : std::string()); }

    void TriggerComplete(std::any data);
    void TriggerError(bool critical, const std::string& message);
    void TriggerProgress(std::uint64_t loaded, std::uint64_t total);

protected:
    virtual void Load() {}
    void End() override;
    virtual bool Unlimited() const { return false; }

private:
    bool m_counted = false;
    bool m_reported = false;
};
