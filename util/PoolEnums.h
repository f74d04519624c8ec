#pragma once
// The enumerations of the object pool (32-bit, as in the scene data).
#include <cstdint>

namespace Merolk::PrefabPool::Player {

// When a pool component fills its pools.
enum class InitialisationPoint : std::int32_t {
    SceneLoaded = 0, // all pools when the component starts
    OnFirstUse = 1,  // a pool the first time it is asked whether it is ready
    OnDemand = 2,    // only InitialisePool or AddPool
};

// The answer of MrkPrefabPool::GetState.
enum class SpawnState : std::int32_t { Spawned = 0, Despawned = 1, Unknown = 2 };

} // namespace Merolk::PrefabPool::Player
