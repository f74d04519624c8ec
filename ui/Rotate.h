#pragma once
// A spinner: turns its object about the vertical axis at 100 degrees per second of game time
// (drawn as a horizontal squeeze, like a coin turning).
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

class Rotate : public eng::Component {
public:
    eng::Vector3 angle;

protected:
    void Start() override;
    void Update() override;
};
