#pragma once
// The boot screen's progress bar and animated "Loading..." text. The bar eases towards 0.95 over
// four seconds while the game starts, moves on to real progress when downloads report more, and
// OnUpdateProcessLoading(true, 1) ends the dots and fills it.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>

namespace eng {
class Image;
class Text;
} // namespace eng

class LoadingGameView : public eng::Component {
public:
    eng::Ref<eng::Text> txtLoading;
    eng::Ref<eng::Image> sliderLoading;  // a horizontally filled image; its fill is the value
    float countdownTimeUpdate = 0.35f;
    int maxCountUpdate = 3;
    eng::RoutineHandle updateAnimCoroutine;

    void OnUpdateProcessLoading(bool isCompleted, float process);
    float Value() const;

protected:
    void Awake() override;
    void Start() override;

private:
    eng::Routine UpdateAnim();
    void TweenTo(float value, float seconds);
    std::string m_baseText;
};
