/*
 * Drives a request's status and calls its callbacks on each change. Each trigger checks the
 * current status first, so a finished request accepts no further result. The callback lists are
 * copied before looping, so a callback may add to them.
 */
#include "assets/R2_Process.h"

#include "engine/core/Log.h"

void R2_Process::TriggerOnStart() {
    if (_status >= R2_ProcessStatus::Start) {
        eng::Log::Warning("TriggerOnStart() - Something wrong ! Invalid status <{}>", StatusName(_status));
        return;
    }
    _status = R2_ProcessStatus::Start;
    // A provisional weight keeps the total above zero until a progress report brings the real one.
    if (_wSelfTotal == 0) _wSelfTotal = 10240;
    Recalculate();
    for (auto& cb : std::vector(_onStart)) cb();
    _status = R2_ProcessStatus::Download;
    for (auto& cb : std::vector(_onProgress)) cb(0.0f);
}

void R2_Process::TriggerOnProgress(int loaded, int total, double now, double interval) {
    if (IsDone()) return;
    // The initial -1 lets the first report through; after one at 1.00, the default interval drops
    // 1.01 and accepts 1.03.
    if (_lastProgressTime >= 0.0 && now - _lastProgressTime < interval) return;
    _lastProgressTime = now;
    if (total > 0) {
        _wSelfTotal = total;
        _wSelfLoaded = loaded < 0 ? 0 : (loaded > total ? total : loaded);
    }
    Recalculate();
    const float p = Progress();
    for (auto& cb : std::vector(_onProgress)) cb(p);
}

void R2_Process::TriggerOnComplete(std::any data) {
    if (!IsInProgress()) {
        eng::Log::Warning("TriggerOnComplete() - Something wrong ! Invalid status <{}>", StatusName(_status));
        return;
    }
    _wSelfLoaded = _wSelfTotal;
    Recalculate();
    loadedData = std::move(data);
    // The status changes before the callbacks run, so they see IsDone() as true and cannot trigger
    // a second result.
    _status = R2_ProcessStatus::Complete;
    for (auto& cb : std::vector(_onProgress)) cb(1.0f);
    for (auto& cb : std::vector(_onComplete)) cb(loadedData);
}

void R2_Process::TriggerOnError(const std::string& message) {
    if (IsDone()) {
        eng::Log::Warning("TriggerOnError() - Something wrong ! Invalid status <{}> : {}", StatusName(_status), message);
        return;
    }
    error = message;
    _status = R2_ProcessStatus::Error;
    for (auto& cb : std::vector(_onError)) cb(error);
}

void R2_Process::Recalculate() {
    _wLoaded = _wSelfLoaded;
    _wTotal = _wSelfTotal;
}
