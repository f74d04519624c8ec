#pragma once
// A decorative tween configured in the scene (a spinning badge, a pulsing glow, a bobbing
// arrow): starts with its object, pauses with it and with the application.
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "ui/TweenType.h"

#include <vector>

class BasicAnim : public eng::Component {
public:
    TweenType tweenType = TweenType::Rotation;
    eng::Vector3 endPosRotate;
    eng::Vector3 endPosMove;
    eng::Vector3 endPosScale;
    eng::Vector3 endPosPunch;
    eng::Color endColor;
    eng::Ref<eng::Image> sprtRenderer;
    eng::Ref<eng::ParticleEmitter> particle;
    bool isRandomPosition = false;
    std::vector<eng::Vector3> rangeStartRandomPos;
    float duration = 1.0f;
    eng::Ease easeTween = eng::Ease::Linear;
    eng::LoopType loopType = eng::LoopType::Yoyo;
    int loopTime = -1;
    float delayTime = 0.0f;
    eng::Vector3 originPos;
    eng::Vector3 originRotate;
    eng::Vector3 originScale;
    eng::Color originColor;
    eng::TweenPtr tween;

    void StartAnimation();
    void PauseAnimation();
    void ResumeAnimation();

protected:
    void Start() override { StartAnimation(); }
    void OnApplicationPause(bool paused) override;
    void OnDisable() override { PauseAnimation(); }
    void OnEnable() override;
    void OnDestroy() override;
};
