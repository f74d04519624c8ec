/*
 * Turns a screen and a suffix into one analytics value and sends it through the dialog handler's
 * hook, or logs it when no hook is set. The sound, journey and save helpers look up their service
 * at each call, so screens may call them before those services exist.
 */
#include "ui/screens/ScreenActions.h"

#include "presentation/AudioManager.h"
#include "services/TrackingHelper.h"
#include "services/TrackingLog.h"
#include "session/GameStates.h"
#include "ui/GUIBaseDialogHandler.h"
#include "util/Existing.h"

#include "engine/core/Log.h"

namespace ScreenActions {

std::string ButtonAction(GameScreen screen, const std::string& suffix) {
    return "scr_ap_" + GameScreenName(screen) + suffix;
}

void SendButton(GameScreen screen, const std::string& suffix) {
    const std::string value = ButtonAction(screen, suffix);
    if (auto& send = GUIBaseDialogHandler::Analytics().send)
        send("ux_screenflow", "screen_action", value);
    else
        eng::Log::Info("ux_screenflow screen_action={}", value);
}

void PlaySound(const char* sound) {
    if (auto* audio = Existing<AudioManager>()) audio->Play(sound);
}

// Counting needs both a TrackingLog and its trackingHelper; if either is absent, the counter goes
// to the log.
void AddJourney(const char* counter) {
    if (auto* log = Existing<TrackingLog>(); log && log->trackingHelper)
        log->trackingHelper->Count(counter);
    else
        eng::Log::Info("Ovov journey: {}", counter);
}

void SaveProfile() {
    if (auto* states = Existing<GameStates>()) states->SaveSoon();
}

} // namespace ScreenActions
