#pragma once
// The ride of one card along the classic win curve: segments of the cursor's distance ratio,
// each reached over its own time with its own easing, and the gap between two cards.
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

#include <vector>

struct ClipSpeed {
    float Path = 1.0f;         // the distance ratio reached at the end of the segment
    float PathDuration = 1.0f; // seconds
    eng::Ease EaseTween = eng::Ease::Linear;
};

class Clip : public eng::Component {
public:
    bool isRotate = false; // kept for the curve's data; nothing reads it
    float delay = 0.2f;    // seconds between two cards of one foundation
    std::vector<ClipSpeed> Speed;
};

// The timing of a suit-shape show, on its curve.
class BasicCinematicInfo : public eng::Component {
public:
    float basicCinematicdelay = 0.0f;
    float basicCinematicduration1 = 0.5f;  // a card's flight to its starting point
    float basicCinematicduration2 = 8.0f;  // the position generator's pass over the curve
    float basicCinematicFadeOutTime = 9.0f; // before a card starts to fade
};
