#pragma once
// Applies the player's orientation choice and announces every change of layout on the hub
// (OnOrientationHaveChanged). IsPortrait is what every layout reads.
#include "util/MonoSingleton.h"

class OrientationManager : public MonoSingleton<OrientationManager> {
public:
    bool isRecheckRotation = false;
    int currentDeviceOrientation = 3;
    bool IsPortrait = true;

    void OnOrientationChanges();
};
