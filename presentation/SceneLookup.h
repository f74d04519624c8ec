#pragma once
// Finds a scene component of another owner without creating it: the presentation only reads the
// game state and the table when they exist (tests build the presentation alone).
#include "engine/scene/Ref.h"
#include "util/Existing.h"

namespace SceneLookup {

// The first live component of type T, remembered in `cache` while it lives.
template <typename T>
T* FindExisting(eng::Ref<T>& cache) {
    if (T* found = cache.Get(); found && !found->IsDestroying()) return found;
    cache.Reset();
    T* found = Existing<T>();
    if (found) cache = found;
    return found;
}

} // namespace SceneLookup
