#pragma once
// What the progression screens' buttons report: "ux_screenflow" with "scr_ap_" + the screen's
// name + a suffix, and the user-journey counters (logged until the analytics layer has them).
#include "ui/GameScreen.h"

#include <string>

namespace ScreenReport {

void Button(GameScreen screen, const std::string& suffix);
void Journey(const char* counter);
void Sound(const char* sound);

} // namespace ScreenReport
