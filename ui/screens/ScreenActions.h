#pragma once
// What the screens' buttons report and play: the button's analytics value "scr_ap_" + the screen's
// name as written in GameScreen + a suffix, the "Button" sound, and the user-journey counters.
#include "ui/GameScreen.h"

#include <string>

namespace ScreenActions {

// "scr_ap_Settings_sound_on" for (Settings, "_sound_on").
std::string ButtonAction(GameScreen screen, const std::string& suffix);
// Sends "ux_screenflow" with "screen_action" = ButtonAction(screen, suffix).
void SendButton(GameScreen screen, const std::string& suffix);
// Plays a sound of the interface ("Button", "UI Move").
void PlaySound(const char* sound);
// Adds 1 to a user-journey counter ("gameplay_level_id_random", ...).
void AddJourney(const char* counter);
// Writes the profile at the end of this frame (a setting changed).
void SaveProfile();

} // namespace ScreenActions
