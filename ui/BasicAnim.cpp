/*
 * Builds the configured tween and carries it through pauses, resumes and destruction.
 * StartAnimation replaces the held tween; PauseAnimation completes a single run and rewinds any
 * other. ResumeAnimation starts a single run afresh but plays the same tween again otherwise, so
 * both must test loopTime alike.
 */
#include "ui/BasicAnim.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

void BasicAnim::StartAnimation() {
    // Rewinding first means the next looping tween does not start from a half-way pose.
    PauseAnimation();
    // The old tween is replaced: drop it from the manager (it was only completed or rewound).
    if (tween) tween->Kill();
    tween.reset();
    eng::RectTransform* t = GetTransform();
    switch (tweenType) {
    case TweenType::Rotation:
        tween = eng::Tweens::Rotate(t, endPosRotate, duration);
        break;
    case TweenType::Color: {
        eng::Image* image = sprtRenderer.Get();
        if (!image) return;
        // The callbacks can outlive the image, so they hold a Ref and test it on each call.
        eng::Ref<eng::Image> ref = image;
        tween = eng::Tweens::ToColor(
            image, [ref] { return ref ? ref->GetColor() : eng::Color::White(); },
            [ref](eng::Color c) {
                if (ref) ref->SetColor(c);
            },
            endColor, duration);
        break;
    }
    case TweenType::Scale:
        tween = eng::Tweens::Scale(t, endPosScale, duration);
        break;
    case TweenType::Move:
        tween = eng::Tweens::MoveLocal(t, endPosMove, duration);
        break;
    case TweenType::Punch:
        tween = eng::Tweens::PunchScale(t, endPosPunch, duration, 0, 0.0f);
        tween->SetEase(easeTween);
        tween->SetDelay(delayTime);
        // Leaving here skips SetLoops: loopTime and loopType do not apply to a punch.
        return;
    case TweenType::Partical:
        if (eng::ParticleEmitter* p = particle.Get()) p->Play();
        return;
    case TweenType::Spine:
        return;
    }
    if (!tween) return;
    tween->SetLoops(loopTime, loopType);
    tween->SetEase(easeTween);
    tween->SetDelay(delayTime);
}

void BasicAnim::PauseAnimation() {
    if (!tween) return;
    if (loopTime == 1) tween->Complete();
    else tween->Rewind();
}

void BasicAnim::ResumeAnimation() {
    if (!tween) return;
    if (loopTime == 1) StartAnimation();
    else tween->Play();
}

void BasicAnim::OnApplicationPause(bool paused) {
    if (paused) PauseAnimation();
    else ResumeAnimation();
}

void BasicAnim::OnEnable() {
    // Before the first StartAnimation there is no tween to resume.
    if (tween && !tween->IsPlaying()) ResumeAnimation();
}

void BasicAnim::OnDestroy() {
    if (tween) tween->Kill();
    tween.reset();
}
