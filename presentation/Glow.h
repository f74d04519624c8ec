#pragma once
// The hint frame: a glowing card outline that sits on the object it follows (a hint copy gliding
// to its target, or the stock button) after every frame's other updates. Any key or touch press
// and every change of orientation or screen size hide it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class GameObject;
}

class Glow : public eng::Component {
public:
    eng::Ref<eng::GameObject> follow;

    // The frame object (GlowParent, carrying this and a canvas group) with its sized child
    // "Glow" (the frame picture, pivot at its top so a taller frame grows downwards) under `parent`.
    static eng::GameObject* Create(eng::GameObject* parent, float width, float height);

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
};
