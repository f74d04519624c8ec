#pragma once
// Press feedback of a button: its image tints to PressedColor while pressed and back to
// NormalColor on release, over scaleDuration.
#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

class HButtonAnim : public eng::Component {
public:
    float scaleDuration = 0.1f;
    eng::Ref<eng::Image> image;
    eng::Color NormalColor = eng::Color::White();
    eng::Color PressedColor{0.8f, 0.8f, 0.8f, 1.0f};

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void TweenTo(eng::Color color);
};
