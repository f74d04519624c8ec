#pragma once
// How a dialog's content slides in or out. A side (left, top, bottom, right) is the edge of the
// dialog area the content comes from when showing, or leaves towards when hiding; the In/Out
// prefix only says which phase a designer meant it for.
#include "engine/tween/Ease.h"

enum class EAnimationMove : int {
    None = 0,
    InLeft = 1,
    OutLeft = 2,
    InTop = 3,
    OutTop = 4,
    InBot = 5,
    OutBot = 6,
    InRight = 7,
    OutRight = 8,
};

struct GUIAnimationMove {
    EAnimationMove move = EAnimationMove::None;
    eng::Ease ease = eng::Ease::Linear;
    float time = 0.2f;
};
