#pragma once
// Creating and controlling tweens. Every factory returns a playing tween already handed to the
// running application's tween manager (TweenManager::Default()); it starts on the next tween
// phase of the frame loop.
//
// Transform shortcuts target the RectTransform: Tweens::Kill(card->Transform()) stops them.
// They hold the transform by a safe reference, and the manager kills every tween of an object
// the moment it is destroyed, so a tween never touches a freed object.
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Object.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Ref.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

#include <functional>
#include <memory>

namespace eng {

class Tweens {
public:
    // The target key of a scene object or component.
    static Tween::Target TargetOf(const Object* object) { return static_cast<const void*>(object); }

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

    // Alpha or colour of anything that has one (image, text, canvas group, sound volume...).
    // The target is the object that owns the value; pass it so its tweens can be killed with it.
    static ValueTweenPtr<float> Fade(const Object* target, std::function<float()> getter,
                                     std::function<void(float)> setter, float endAlpha, float duration);
    static ValueTweenPtr<Color> ToColor(const Object* target, std::function<Color()> getter,
                                        std::function<void(Color)> setter, Color end, float duration);

    // The same for any scene component with GetAlpha/SetAlpha (image, text, canvas group) or
    // GetColor/SetColor, held by a safe reference.
    template <typename T>
    static ValueTweenPtr<float> FadeAlpha(T* object, float endAlpha, float duration) {
        Ref<T> ref(object);
        auto tween = Fade(
            object, [ref] { return ref ? ref->GetAlpha() : 0.0f; },
            [ref](float a) {
                if (T* o = ref.Get()) o->SetAlpha(a);
            },
            endAlpha, duration);
        tween->SetAliveCheck([ref] { return ref.Get() != nullptr; });
        return tween;
    }
    template <typename T>
    static ValueTweenPtr<Color> ColorTo(T* object, Color end, float duration) {
        Ref<T> ref(object);
        auto tween = ToColor(
            object, [ref] { return ref ? ref->GetColor() : Color::White(); },
            [ref](Color c) {
                if (T* o = ref.Get()) o->SetColor(c);
            },
            end, duration);
        tween->SetAliveCheck([ref] { return ref.Get() != nullptr; });
        return tween;
    }

    // Moves: world position, local position, anchored position, by an offset of the local position.
    static ValueTweenPtr<Vector3> Move(RectTransform* transform, Vector3 world, float duration);
    static ValueTweenPtr<Vector3> MoveLocal(RectTransform* transform, Vector3 local, float duration);
    static ValueTweenPtr<float> MoveLocalX(RectTransform* transform, float x, float duration);
    static ValueTweenPtr<float> MoveLocalY(RectTransform* transform, float y, float duration);
    static ValueTweenPtr<Vector2> MoveAnchored(RectTransform* transform, Vector2 anchored, float duration);
    static ValueTweenPtr<float> MoveAnchoredX(RectTransform* transform, float x, float duration);
    static ValueTweenPtr<float> MoveAnchoredY(RectTransform* transform, float y, float duration);
    static ValueTweenPtr<Vector3> MoveBy(RectTransform* transform, Vector3 offset, float duration);

    // Scales: uniform (z stays 1 for flat objects: x and y only), full vector, one axis.
    static ValueTweenPtr<Vector3> Scale(RectTransform* transform, float scale, float duration);
    static ValueTweenPtr<Vector3> Scale(RectTransform* transform, Vector3 scale, float duration);
    static ValueTweenPtr<float> ScaleX(RectTransform* transform, float x, float duration);
    static ValueTweenPtr<float> ScaleY(RectTransform* transform, float y, float duration);

    // Punches of the local scale or local position (a shake), returning to where they started.
    static std::shared_ptr<PunchTween<Vector3>> PunchScale(RectTransform* transform, Vector3 punch, float duration,
                                                           int vibrato = 10, float elasticity = 1.0f);
    static std::shared_ptr<PunchTween<Vector3>> PunchPosition(RectTransform* transform, Vector3 punch,
                                                              float duration, int vibrato = 10,
                                                              float elasticity = 1.0f);

    // Rotations in degrees: all three Euler angles, the z angle (in the screen plane), the turn
    // about the vertical axis (drawn as a horizontal squeeze: card flips).
    static ValueTweenPtr<Vector3> Rotate(RectTransform* transform, Vector3 euler, float duration);
    static ValueTweenPtr<float> RotateZ(RectTransform* transform, float degrees, float duration);
    static ValueTweenPtr<float> TurnY(RectTransform* transform, float degrees, float duration);

    static SequencePtr CreateSequence();
    // Runs `callback` once after `delay` seconds of game time (or real time when `unscaled`).
    static TweenPtr DelayedCall(float delay, std::function<void()> callback, bool unscaled = false);

    // Control by target, or of everything. Each returns how many tweens it reached. A game object
    // stands for itself and its transform (where the move, scale and rotate shortcuts live).
    static int Kill(const Object* target, bool complete = false);
    static int Complete(const Object* target);
    static int Rewind(const Object* target);
    static int Pause(const Object* target);
    static int Play(const Object* target);
    static bool IsTweening(const Object* target);
    static int KillAll(bool complete = false) { return TweenManager::Default().KillAll(complete); }
    static int CompleteAll() { return TweenManager::Default().CompleteAll(); }
    static bool AnyRunning() { return TweenManager::Default().AnyRunning(); }

private:
    template <typename T, typename Get, typename Set>
    static ValueTweenPtr<T> OnTransform(RectTransform* transform, Get get, Set set, T end, float duration);
};

} // namespace eng
