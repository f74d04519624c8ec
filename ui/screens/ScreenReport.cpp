/*
 * Sends a button's screen action through the analytics hook, or logs it when no hook is set;
 * journeys are only logged.
 */
#include "ui/screens/ScreenReport.h"

#include "presentation/AudioManager.h"
#include "ui/GUIBaseDialogHandler.h"
#include "util/Existing.h"

#include "engine/core/Log.h"

namespace ScreenReport {

// The value takes the same form as ScreenActions::ButtonAction, so both must change together.
void Button(GameScreen screen, const std::string& suffix) {
    const std::string value = "scr_ap_" + GameScreenName(screen) + suffix;
    if (auto& send = GUIBaseDialogHandler::Analytics().send)
        send("ux_screenflow", "screen_action", value);
    else
        eng::Log::Info("ux_screenflow screen_action={}", value);
}

void Journey(const char* counter) { eng::Log::Info("Ovov journey: {}", counter); }

void Sound(const char* sound) {
    if (auto* audio = Existing<AudioManager>()) audio->Play(sound);
}

} // namespace ScreenReport
