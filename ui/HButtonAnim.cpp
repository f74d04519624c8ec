/*
 * Turns presses on a button into color tweens of the image on the same object. Both handlers from
 * Awake go through TweenTo, which starts at the color the image has at that moment, and both carry
 * this as owner so that OnDestroy can remove them.
 */
#include "ui/HButtonAnim.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventTrigger.h"

void HButtonAnim::Awake() {
    image = GetGameObject()->GetComponent<eng::Image>();
    eng::EventTrigger* trigger = eng::EventTrigger::GetOrAdd(GetGameObject());
    trigger->AddEntry(eng::EventTriggerType::PointerDown, [this](eng::PointerEventData&) { TweenTo(PressedColor); }, this);
    trigger->AddEntry(eng::EventTriggerType::PointerUp, [this](eng::PointerEventData&) { TweenTo(NormalColor); }, this);
}

void HButtonAnim::OnDestroy() {
    if (auto* trigger = GetGameObject()->GetComponent<eng::EventTrigger>()) trigger->RemoveOwner(this);
}

void HButtonAnim::TweenTo(eng::Color color) {
    eng::Image* target = image.Get();
    if (!target) return;
    // Without this a quick release would leave the press tween still writing the same color.
    eng::Tweens::Kill(target);
    eng::Ref<eng::Image> ref = target;
    eng::Tweens::ToColor(
        target, [ref] { return ref ? ref->GetColor() : eng::Color::White(); },
        [ref](eng::Color c) {
            if (ref) ref->SetColor(c);
        },
        color, scaleDuration);
}
