#pragma once
// The dialog framework talks to the session, sound and orientation owners only when they are in
// the scene: asking for them must never create one (a session owner would start a whole boot).
#include "engine/core/Application.h"

template <typename T>
T* Existing() {
    eng::Application* app = eng::Application::Current();
    return app ? app->Scenes().FindObjectOfType<T>(true) : nullptr;
}
