#pragma once
// Fading a dialog's content (its group opacity) in on show or out on hide.
#include "engine/tween/Ease.h"

struct GUIAnimationFade {
    bool isFade = false;
    eng::Ease ease = eng::Ease::Linear;
    float time = 0.2f;
};
