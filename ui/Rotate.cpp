#include "ui/Rotate.h"

#include "engine/core/Application.h"
#include "engine/scene/RectTransform.h"

void Rotate::Start() { angle = GetTransform()->LocalEulerAngles(); }

void Rotate::Update() {
    eng::Application* app = eng::Application::Current();
    const float dt = app ? app->GetTime().DeltaTime() : 0.0f;
    angle.y += 100.0f * dt;
    // Kept within a turn so precision never degrades in a long session.
    if (angle.y >= 360.0f) angle.y -= 360.0f * static_cast<float>(static_cast<int>(angle.y / 360.0f));
    GetTransform()->SetLocalEulerAngles(angle);
}
