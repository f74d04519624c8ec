#pragma once
// Creating tweens. Every factory returns a playing tween already handed to the application's
// tween manager (TweenManager::Default()); it starts on the next frame.
#include "engine/tween/PunchTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

#include <functional>
#include <memory>

namespace eng {

class Tweens {
public:
    // Any value through a getter and a setter.
    template <typename T>
    static ValueTweenPtr<T> To(std::function<T()> getter, std::function<void(const T&)> setter, T end,
                               float duration) {
        auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
        TweenManager::Default().Add(tween);
        return tween;
    }

    // A plain number from `from` to `to`, reported to `onValue` on every update.
    static ValueTweenPtr<float> Float(float from, float to, float duration, std::function<void(float)> onValue);
    static ValueTweenPtr<int> Int(int from, int to, float duration, std::function<void(int)> onValue);

    // Kicks a value and lets it swing back (see PunchTween).
    template <typename T>
    static std::shared_ptr<PunchTween<T>> Punch(std::function<T()> getter, std::function<void(const T&)> setter,
                                                T punch, float duration, int vibrato = 10,
                                                float elasticity = 1.0f) {
        auto tween = std::make_shared<PunchTween<T>>(std::move(getter), std::move(setter), punch, duration,
                                                     vibrato, elasticity);
        TweenManager::Default().Add(tween);
        return tween;
    }

    // Alpha of anything that has one (image, text, canvas group, a volume...).
    static ValueTweenPtr<float> Fade(Tween::Target target, std::function<float()> getter,
                                     std::function<void(float)> setter, float endAlpha, float duration);

    static SequencePtr CreateSequence();
    // Runs `callback` once after `delay` seconds of game time (or real time when `unscaled`).
    static TweenPtr DelayedCall(float delay, std::function<void()> callback, bool unscaled = false);
};

} // namespace eng
