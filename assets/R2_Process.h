#pragma once
// The base of every load request: status, progress weights and the four kinds of callbacks.
// Events come in this order: start, progress (0 to 1), then exactly one of complete or error.
// A routine waits for a request with `co_await eng::WaitUntil([r] { return r->IsDone(); })`.
#include "assets/R2_Types.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

class R2_Process {
public:
    virtual ~R2_Process() = default;

    std::string error;
    std::any loadedData;
    R2_ProcessStatus _status = R2_ProcessStatus::Idle;
    int _wSelfLoaded = 0, _wSelfTotal = 0;
    int _wLoaded = 0, _wTotal = 0;
    std::vector<std::function<void()>> _onStart;
    std::vector<std::function<void(float)>> _onProgress;
    std::vector<std::function<void(const std::string&)>> _onError;
    std::vector<std::function<void(const std::any&)>> _onComplete;
    double _lastProgressTime = -1.0;
    bool _locked = false;

    float Progress() const { return _wTotal == 0 ? 0.0f : static_cast<float>(_wLoaded) / static_cast<float>(_wTotal); }
    bool IsInProgress() const { return _status == R2_ProcessStatus::Download || _status == R2_ProcessStatus::Dependency; }
    bool IsDone() const {
        return _status == R2_ProcessStatus::Error || _status == R2_ProcessStatus::Cancel || _status == R2_ProcessStatus::Complete;
    }
    bool IsComplete() const { return _status == R2_ProcessStatus::Complete; }
    bool IsFailed() const { return _status == R2_ProcessStatus::Error; }

    void TriggerOnStart();
    // Dropped when less than `interval` seconds passed since the last report (`now` in seconds).
    void TriggerOnProgress(int loaded, int total, double now, double interval = 0.02);
    void TriggerOnComplete(std::any data);
    // Any request not yet done can fail, once: a second error (or one after completion) is ignored.
    void TriggerOnError(const std::string& message);
    void Recalculate();
};
