/*
 * Remembers the image's sprite on Awake, then swaps sprites on press and release.
 */
#include "ui/CustomButton.h"

#include "engine/scene/GameObject.h"

void CustomButton::Awake() {
    image = GetGameObject()->GetComponent<eng::Image>();
    if (eng::Image* i = image.Get()) BtUpSprite = i->GetSprite();
    button = GetGameObject()->GetComponent<eng::Button>();
}

void CustomButton::OnPointerDown(eng::PointerEventData&) {
    eng::Button* b = button.Get();
    eng::Image* i = image.Get();
    if (b && i && b->IsInteractable()) i->SetSprite(BtDownSprite);
}

void CustomButton::OnPointerUp(eng::PointerEventData&) {
    // No button check here: a button disabled while held still gets its old sprite back.
    if (eng::Image* i = image.Get()) i->SetSprite(BtUpSprite);
}
