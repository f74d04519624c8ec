#pragma once
// Scaling a dialog's content on show (from -> to) or on hide (towards `to`).
#include "engine/tween/Ease.h"

struct GUIAnimationScale {
    bool isScale = false;
    float from = 0.0f;
    float to = 1.0f;
    float time = 0.2f;
    eng::Ease ease = eng::Ease::Linear;
};
