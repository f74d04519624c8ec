/*
 * Asks the application's subsystems in turn whether a frame is needed; the first with work ends
 * the search with zero seconds and a reason, otherwise the routine scheduler supplies the wait.
 * Tween, network and routine services are only looked up, so asking does not create them.
 */
#include "engine/core/Activity.h"

#include "engine/core/Application.h"
#include "engine/core/BusyRegistry.h"
#include "engine/net/NetManager.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/TweenManager.h"

namespace eng {

FrameDue Activity::NextFrameDue(Application& app) {
    auto now = [](const char* reason) { return FrameDue{0.0, reason}; };
    // Taking the request also clears it, so one wake yields one due frame from this check.
    if (app.TakeWakeRequest()) return now("wake request");
    const Input& input = app.GetInput();
    if (input.HasQueued() || !input.FrameEvents().empty()) return now("input");
    if (input.IsPointerDown()) return now("pointer held");
    if (const auto* tweens = app.FindService<TweenManager>(); tweens && tweens->RunningCount(true) > 0) return now("tween");
    if (const auto* net = app.FindService<NetManager>(); net && net->InFlight() > 0) return now("web request");
    if (app.Scenes().HasPendingWork()) return now("scene");
    for (const ParticleEmitter* emitter : app.Scenes().FindObjectsOfType<ParticleEmitter>())
        if (emitter->IsAlive()) return now("particles");
    if (BusyRegistry::Of(app).AnyAwake()) return now("busy");
    FrameDue due{FrameDue::kNever, ""};
    if (const auto* routines = app.FindService<RoutineScheduler>()) {
        // A wait of 0.25 is returned with an empty reason; only a routine due now is named.
        due.seconds = routines->SecondsUntilDue();
        if (due.seconds <= 0.0) due.reason = "routine";
    }
    return due;
}

bool Activity::Settled(Application& app) {
    const TweenManager* tweens = app.FindService<TweenManager>();
    // A missing tween service counts as nothing running.
    return !app.GetInput().HasQueued() && (!tweens || !tweens->AnyRunning()) && !BusyRegistry::Of(app).AnyBusy();
}

} // namespace eng
