/*
 * Builds ready-to-run tweens for numbers, colours and transforms, and offers controls that act on
 * a scene object. The transform factories pass a getter, a setter and an end value to OnTransform,
 * which adds a target identity and a guard against the transform going away. Fade and ToColor set
 * just the identity, while Float and Int drive a value of their own and set neither. The controls
 * at the end go to TweenManager::Default(), once for the object and once more for its transform
 * when it is a game object.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace eng {

// Shared base of the transform tweens. A null transform still returns a tween, so callers can
// chain settings without a null check. The closures hold a Ref instead of the raw pointer and look
// the transform up at each call, because it may be destroyed while the tween is waiting or
// running.
template <typename T, typename Get, typename Set>
ValueTweenPtr<T> Tweens::OnTransform(RectTransform* transform, Get get, Set set, T end, float duration) {
    if (!transform) Log::Warning("Tween: no transform to animate; the tween does nothing");
    Ref<RectTransform> ref(transform);
    auto tween = To<T>(
        [ref, get]() -> T {
            RectTransform* t = ref.Get();
            // The fallback value just keeps the getter valid when there is no transform to read;
            // the setter then writes nothing.
            return t ? get(*t) : T{};
        },
        [ref, set](const T& v) {
            if (RectTransform* t = ref.Get()) set(*t, v);
        },
        end, duration);
    // The identity is the transform, not its game object, which is why ForObject below has to look
    // under both.
    tween->SetTarget(TargetOf(transform));
    // When this returns false, Tween::TargetAlive quietly kills the outermost tween, so a lost
    // transform also ends the sequence its tween belongs to.
    tween->SetAliveCheck([ref] { return ref.Get() != nullptr; });
    return tween;
}

// Tweens a number that lives in the tween itself. No target is set here, so per-target controls
// and the destroy listener do not find it; a caller whose callback reaches an object can add
// SetTarget or SetAliveCheck.
ValueTweenPtr<float> Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    // Getter and setter are separate closures that must see the same number, so it is held through
    // a shared pointer and lives as long as they do.
    auto value = std::make_shared<float>(from);
    auto tween = To<float>([value] { return *value; },
                           [value, onValue = std::move(onValue)](const float& v) {
                               *value = v;
                               if (onValue) onValue(v);
                           },
                           to, duration);
    // Fixes the start at from, whatever the stored number holds by the time the tween starts.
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

// The target serves as identity only; all reading and writing goes through the two functions. No
// alive check is set, so stopping when the object is destroyed depends on the manager's destroy
// listener, which a standalone manager does not have.
ValueTweenPtr<float> Tweens::Fade(const Object* target, std::function<float()> getter,
                                  std::function<void(float)> setter, float endAlpha, float duration) {
    auto tween = To<float>(std::move(getter),
                           [setter = std::move(setter)](const float& a) {
                               if (setter) setter(a);
                           },
                           endAlpha, duration);
    tween->SetTarget(TargetOf(target));
    return tween;
}

// Same arrangement as Fade, including its reliance on the destroy listener, with colours blended
// by Color::Lerp.
ValueTweenPtr<Color> Tweens::ToColor(const Object* target, std::function<Color()> getter,
                                     std::function<void(Color)> setter, Color end, float duration) {
    auto tween = To<Color>(std::move(getter),
                           [setter = std::move(setter)](const Color& c) {
                               if (setter) setter(c);
                           },
                           end, duration);
    tween->SetTarget(TargetOf(target));
    return tween;
}

ValueTweenPtr<Vector3> Tweens::Move(RectTransform* transform, Vector3 world, float duration) {
    return OnTransform<Vector3>(
        transform, [](RectTransform& t) { return t.Position(); },
        [](RectTransform& t, const Vector3& v) { t.SetPosition(v); }, world, duration);
}

ValueTweenPtr<Vector3> Tweens::MoveLocal(RectTransform* transform, Vector3 local, float duration) {
    return OnTransform<Vector3>(
        transform, [](RectTransform& t) { return t.LocalPosition(); },
        [](RectTransform& t, const Vector3& v) { t.SetLocalPosition(v); }, local, duration);
}

// Writes one axis and leaves the others as they are at that moment, so it can run together with
// MoveLocalY: x to 100 and y to 50 end at (100, 50). Two MoveLocal tweens would overwrite each
// other instead.
ValueTweenPtr<float> Tweens::MoveLocalX(RectTransform* transform, float x, float duration) {
    return OnTransform<float>(
        transform, [](RectTransform& t) { return t.LocalPosition().x; },
        [](RectTransform& t, const float& v) {
            // Read again on every step; a position saved at the start would undo what other tweens
            // have done to y and z.
            Vector3 p = t.LocalPosition();
            p.x = v;
            t.SetLocalPosition(p);
        },
        x, duration);
}

ValueTweenPtr<float> Tweens::MoveLocalY(RectTransform* transform, float y, float duration) {
    return OnTransform<float>(
        transform, [](RectTransform& t) { return t.LocalPosition().y; },
        [](RectTransform& t, const float& v) {
            Vector3 p = t.LocalPosition();
            p.y = v;
            t.SetLocalPosition(p);
        },
        y, duration);
}

ValueTweenPtr<Vector2> Tweens::MoveAnchored(RectTransform* transform, Vector2 anchored, float duration) {
    return OnTransform<Vector2>(
        transform, [](RectTransform& t) { return t.AnchoredPosition(); },
        [](RectTransform& t, const Vector2& v) { t.SetAnchoredPosition(v); }, anchored, duration);
}

// The y value is read at each write, so a MoveAnchoredY on the same transform can run alongside.
ValueTweenPtr<float> Tweens::MoveAnchoredX(RectTransform* transform, float x, float duration) {
    return OnTransform<float>(
        transform, [](RectTransform& t) { return t.AnchoredPosition().x; },
        [](RectTransform& t, const float& v) { t.SetAnchoredPosition({v, t.AnchoredPosition().y}); }, x, duration);
}

ValueTweenPtr<float> Tweens::MoveAnchoredY(RectTransform* transform, float y, float duration) {
    return OnTransform<float>(
        transform, [](RectTransform& t) { return t.AnchoredPosition().y; },
        [](RectTransform& t, const float& v) { t.SetAnchoredPosition({t.AnchoredPosition().x, v}); }, y, duration);
}

// Passes the offset as the end value and then marks the tween relative: from local (10, 0, 0), an
// offset of (5, 0, 0) ends at (15, 0, 0). The mark has to be set before the first update.
ValueTweenPtr<Vector3> Tweens::MoveBy(RectTransform* transform, Vector3 offset, float duration) {
    auto tween = MoveLocal(transform, offset, duration);
    tween->SetRelative();
    return tween;
}

// Uniform in x and y only: a scale of 2 ends at (2, 2, 1), so a different z scale is brought to 1.
// Use the Vector3 overload to keep it.
ValueTweenPtr<Vector3> Tweens::Scale(RectTransform* transform, float scale, float duration) {
    return OnTransform<Vector3>(
        transform, [](RectTransform& t) { return t.LocalScale(); },
        [](RectTransform& t, const Vector3& v) { t.SetLocalScale(v); }, Vector3(scale, scale, 1.0f), duration);
}

ValueTweenPtr<Vector3> Tweens::Scale(RectTransform* transform, Vector3 scale, float duration) {
    return OnTransform<Vector3>(
        transform, [](RectTransform& t) { return t.LocalScale(); },
        [](RectTransform& t, const Vector3& v) { t.SetLocalScale(v); }, scale, duration);
}

// Replaces x in the current scale, so it can run beside ScaleY.
ValueTweenPtr<float> Tweens::ScaleX(RectTransform* transform, float x, float duration) {
    return OnTransform<float>(
        transform, [](RectTransform& t) { return t.LocalScale().x; },
        [](RectTransform& t, const float& v) {
            Vector3 s = t.LocalScale();
            s.x = v;
            t.SetLocalScale(s);
        },
        x, duration);
}

ValueTweenPtr<float> Tweens::ScaleY(RectTransform* transform, float y, float duration) {
    return OnTransform<float>(
        transform, [](RectTransform& t) { return t.LocalScale().y; },
        [](RectTransform& t, const float& v) {
            Vector3 s = t.LocalScale();
            s.y = v;
            t.SetLocalScale(s);
        },
        y, duration);
}

namespace {
// Counterpart of OnTransform for punches, with the same Ref lookups, identity and guard. It is
// separate because it builds a PunchTween, which takes a punch vector, vibrato and elasticity in
// place of an end value.
template <typename Get, typename Set>
std::shared_ptr<PunchTween<Vector3>> PunchOn(RectTransform* transform, Get get, Set set, Vector3 punch,
                                             float duration, int vibrato, float elasticity) {
    if (!transform) Log::Warning("Tween: no transform to punch; the tween does nothing");
    Ref<RectTransform> ref(transform);
    auto tween = Tweens::Punch<Vector3>(
        [ref, get]() -> Vector3 {
            RectTransform* t = ref.Get();
            return t ? get(*t) : Vector3{};
        },
        [ref, set](const Vector3& v) {
            if (RectTransform* t = ref.Get()) set(*t, v);
        },
        punch, duration, vibrato, elasticity);
    tween->SetTarget(Tweens::TargetOf(transform));
    tween->SetAliveCheck([ref] { return ref.Get() != nullptr; });
    return tween;
}
} // namespace

std::shared_ptr<PunchTween<Vector3>> Tweens::PunchScale(RectTransform* transform, Vector3 punch, float duration,
                                                        int vibrato, float elasticity) {
    return PunchOn(
        transform, [](RectTransform& t) { return t.LocalScale(); },
        [](RectTransform& t, const Vector3& v) { t.SetLocalScale(v); }, punch, duration, vibrato, elasticity);
}

std::shared_ptr<PunchTween<Vector3>> Tweens::PunchPosition(RectTransform* transform, Vector3 punch, float duration,
                                                           int vibrato, float elasticity) {
    return PunchOn(
        transform, [](RectTransform& t) { return t.LocalPosition(); },
        [](RectTransform& t, const Vector3& v) { t.SetLocalPosition(v); }, punch, duration, vibrato, elasticity);
}

// The angles are blended as plain numbers, one component at a time, with no search for the shorter
// way round. If the getter reports 350 and the end is 10, the halfway value is 180.
ValueTweenPtr<Vector3> Tweens::Rotate(RectTransform* transform, Vector3 euler, float duration) {
    return OnTransform<Vector3>(
        transform, [](RectTransform& t) { return t.LocalEulerAngles(); },
        [](RectTransform& t, const Vector3& v) { t.SetLocalEulerAngles(v); }, euler, duration);
}

// Reads all three angles on each step and replaces z, keeping the current x and y. Like Rotate, it
// does not look for the shorter way round.
ValueTweenPtr<float> Tweens::RotateZ(RectTransform* transform, float degrees, float duration) {
    return OnTransform<float>(
        transform, [](RectTransform& t) { return t.LocalEulerAngles().z; },
        [](RectTransform& t, const float& v) {
            Vector3 e = t.LocalEulerAngles();
            e.z = v;
            t.SetLocalEulerAngles(e);
        },
        degrees, duration);
}

ValueTweenPtr<float> Tweens::TurnY(RectTransform* transform, float degrees, float duration) {
    return OnTransform<float>(
        transform, [](RectTransform& t) { return t.LocalEulerAngles().y; },
        [](RectTransform& t, const float& v) {
            Vector3 e = t.LocalEulerAngles();
            e.y = v;
            t.SetLocalEulerAngles(e);
        },
        degrees, duration);
}

namespace {
// The transform of a game object, which carries its transform tweens; nullptr otherwise.
const Object* TransformOf(const Object* target) {
    // Any Object may be passed in, so the type is tested at run time; null or another kind of
    // object gives nullptr.
    const auto* go = dynamic_cast<const GameObject*>(target);
    return go ? static_cast<const Object*>(go->Transform()) : nullptr;
}

// Runs f for the object's own identity and, for a game object, for its transform's, then adds the
// results. With one tween targeting the object and two targeting its transform, Kill returns 3. A
// null target returns 0.
template <typename F>
int ForObject(const Object* target, F&& f) {
    if (!target) return 0;
    int n = f(Tweens::TargetOf(target));
    if (const Object* transform = TransformOf(target)) n += f(Tweens::TargetOf(transform));
    return n;
}
} // namespace

int Tweens::Kill(const Object* target, bool complete) {
    return ForObject(target, [complete](Tween::Target t) { return TweenManager::Default().Kill(t, complete); });
}
int Tweens::Complete(const Object* target) {
    return ForObject(target, [](Tween::Target t) { return TweenManager::Default().Complete(t); });
}
int Tweens::Rewind(const Object* target) {
    return ForObject(target, [](Tween::Target t) { return TweenManager::Default().Rewind(t); });
}
int Tweens::Pause(const Object* target) {
    return ForObject(target, [](Tween::Target t) { return TweenManager::Default().Pause(t); });
}
int Tweens::Play(const Object* target) {
    return ForObject(target, [](Tween::Target t) { return TweenManager::Default().Play(t); });
}
bool Tweens::IsTweening(const Object* target) {
    // The yes or no becomes 1 or 0 so that ForObject can add it; both identities may match and
    // give 2, hence the test for more than zero. Unlike the controls above, this also sees tweens
    // inside sequences.
    return ForObject(target, [](Tween::Target t) { return TweenManager::Default().IsTweening(t) ? 1 : 0; }) > 0;
}

// The sequence is registered while still empty and is first advanced by a later Update, which
// leaves the caller time to append its steps.
SequencePtr Tweens::CreateSequence() {
    auto sequence = std::make_shared<Sequence>();
    TweenManager::Default().Add(sequence);
    return sequence;
}

// A sequence made of a wait followed by the callback. With a delay of 0.5 and frames of 0.2 s, the
// callback runs in the third frame, at 0.6. Killing the returned handle earlier cancels the call,
// while completing it, also through CompleteAll, runs the callback at once. Pass unscaled for
// calls that must still come while game time is stopped.
TweenPtr Tweens::DelayedCall(float delay, std::function<void()> callback, bool unscaled) {
    auto sequence = std::make_shared<Sequence>();
    sequence->AppendInterval(delay);
    sequence->AppendCallback(std::move(callback));
    sequence->SetUnscaled(unscaled);
    TweenManager::Default().Add(sequence);
    return sequence;
}

} // namespace eng
