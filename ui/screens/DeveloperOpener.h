#pragma once
// The way into the developer panel: a small "DEV" button beside the table's top row and the F12
// key. Both exist only when the game runs with --developer (the desktop program's flag sets
// Enabled before the main scene is built); without it neither the panel nor its opener is made,
// so no player's screen can reach it.
#include "engine/scene/Component.h"

class DeveloperOpener : public eng::Component {
public:
    static constexpr const char* kKey = "F12";
    // Set from the command line before the main scene is built; tests set and clear it.
    static bool Enabled;

    // Opens the panel, or closes it when it is open.
    void Toggle();
    // Puts the button where the table leaves room: on a phone the gap between the foundations and
    // the stock, in landscape at the right edge beside the waste.
    void Place();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};
