#pragma once
// Runs the hint sequence for AnimationManager and cancels it: every frame, while a hint is shown,
// any key or touch press turns it off. The sequence lives on this component, so cancelling stops
// the hint alone (a deal or a flip in progress runs on).
#include "engine/scene/Component.h"

class AnimationManager;

class HintCancel : public eng::Component {
public:
    // The one on the animation manager's object (added on first use).
    static HintCancel* Of(AnimationManager* manager);

    // Whether the hint switched the input blocker on (the stock hint measures the waste with a
    // ghost card): only then does a cancel switch it off.
    bool hintBlockedInput = false;

protected:
    void Update() override;
};
