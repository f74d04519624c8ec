#pragma once
// Press feedback by sprite: the button's image shows BtDownSprite while pressed (if the button
// can be used) and its original sprite again on release.
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"

#include <memory>

class CustomButton : public eng::Component, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
public:
    std::shared_ptr<eng::Sprite> BtDownSprite;
    eng::Ref<eng::Image> image;
    std::shared_ptr<eng::Sprite> BtUpSprite;
    eng::Ref<eng::Button> button;

    void OnPointerDown(eng::PointerEventData& data) override;
    void OnPointerUp(eng::PointerEventData& data) override;

protected:
    void Awake() override;
};
