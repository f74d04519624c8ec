#include "engine/tween/Tweens.h"

namespace eng {

ValueTweenPtr<float> Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    auto value = std::make_shared<float>(from);
    auto tween = To<float>([value] { return *value; },
                           [value, onValue = std::move(onValue)](const float& v) {
                               *value = v;
                               if (onValue) onValue(v);
                           },
                           to, duration);
    tween->SetStartValue(from);
    return tween;
}

ValueTweenPtr<int> Tweens::Int(int from, int to, float duration, std::function<void(int)> onValue) {
    auto value = std::make_shared<int>(from);
    auto tween = To<int>([value] { return *value; },
                         [value, onValue = std::move(onValue)](const int& v) {
                             *value = v;
                             if (onValue) onValue(v);
                         },
                         to, duration);
    tween->SetStartValue(from);
    return tween;
}

ValueTweenPtr<float> Tweens::Fade(Tween::Target target, std::function<float()> getter,
                                  std::function<void(float)> setter, float endAlpha, float duration) {
    auto tween = To<float>(std::move(getter), [setter = std::move(setter)](const float& a) { setter(a); },
                           endAlpha, duration);
    tween->SetTarget(target);
    return tween;
}

SequencePtr Tweens::CreateSequence() {
    auto sequence = std::make_shared<Sequence>();
    TweenManager::Default().Add(sequence);
    return sequence;
}

TweenPtr Tweens::DelayedCall(float delay, std::function<void()> callback, bool unscaled) {
    auto sequence = std::make_shared<Sequence>();
    sequence->AppendInterval(delay);
    sequence->AppendCallback(std::move(callback));
    sequence->SetUnscaled(unscaled);
    TweenManager::Default().Add(sequence);
    return sequence;
}

} // namespace eng
