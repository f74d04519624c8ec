#pragma once
// Finds a scene component of another owner without creating it: the presentation only reads the
// game state and the table when they exist (tests build the presentation alone).
#include "engine/core/Application.h"
#include "engine/scene/Ref.h"

namespace SceneLookup {

// The first live component of type T, remembered in `cache` while it lives.
template <typename T>
T* FindExisting(eng::Ref<T>& cache) {
    if (T* found = cache.Get(); found && !found->IsDestroying()) return found;
    cache.Reset();
    eng::Application* app = eng::Application::Current();
    if (!app) return nullptr;
    T* found = app->Scenes().template FindObjectOfType<T>(true);
    if (found) cache = found;
    return found;
}

} // namespace SceneLookup
