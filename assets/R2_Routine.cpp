#include "assets/R2_Routine.h"

#include "assets/Resources2.h"
#include "engine/core/Log.h"

#include <algorithm>

void R2_Routine::StartRoutine() {
    if (_started) {
        eng::Log::Warning("Something wrong! Routine has already started!");
        return;
    }
    if (_ended) {
        eng::Log::Warning("Something wrong! Routine has been ended!");
        return;
    }
    if (!m_registered) {
        m_registered = true;
        if (Resources2* api = Resources2::Api()) {
            auto& list = api->routines;
            if (std::find(list.begin(), list.end(), shared_from_this()) != list.end())
                eng::Log::Warning("Something wrong! routines contains me already!");
            else list.push_back(shared_from_this());
        }
    }
    TryStart();
}

void R2_Routine::TryStart() {
    if (_started || _ended) return;
    if (canStartRoutine()) {
        _willStart = false;
        _started = true;
        Start();
    } else {
        _willStart = true;
    }
}

void R2_Routine::EndRoutine() {
    if (_ended) {
        eng::Log::Warning("Something wrong! Routine has been ended!");
        return;
    }
    // A routine may end before it started (a request failed while it waited for a slot). The
    // list may hold the last reference: keep this one alive until End() has run.
    const auto self = shared_from_this();
    if (Resources2* api = Resources2::Api()) {
        auto& list = api->routines;
        list.erase(std::remove(list.begin(), list.end(), shared_from_this()), list.end());
    }
    _ended = true;
    End();
}
