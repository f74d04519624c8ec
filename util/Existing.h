#pragma once
// The live scene component of type T, or none: unlike MonoSingleton<T>::Instance() it never creates
// one. Parts that only talk to another owner when it is there use it (a created session owner would
// start a whole boot; a created table would be empty). Inactive objects count unless told otherwise.
#include "engine/core/Application.h"

template <typename T>
T* Existing(bool includeInactive = true) {
    eng::Application* app = eng::Application::Current();
    return app ? app->Scenes().template FindObjectOfType<T>(includeInactive) : nullptr;
}
