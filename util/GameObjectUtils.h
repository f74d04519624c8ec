#pragma once
// Screen proportions shared by the layout code, and a delayed action for the frame loop.
#include "engine/routine/Routine.h"

#include <functional>
#include <utility>

class GameObjectUtils {
public:
    // Short side over long side of the main camera's view, in (0, 1]; cached until the reset
    // (the dialog manager resets it when the screen's size changes), so it is the same value in
    // portrait and landscape.
    static float CameraAspect();
    static void ResetCameraAspect();
    // The screen's pixel size as (short side, long side), measured once per run.
    static std::pair<float, float> ScreenSize();
    // Waits `time` seconds (scaled), then runs `action` if there is one.
    static eng::Routine _DoActionDelayTime(float time, std::function<void()> action);

    // Forgets both measurements, as at start-up (a test starting a new world).
    static void ResetForTests();

private:
    static float cameraAspect;
    static std::pair<float, float> _ScreenSize;
};
