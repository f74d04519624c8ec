#pragma once
// Named pools of ready-made copies of templates, so that animations and effects never create or
// destroy objects while the game runs. Each pool hands out a free copy (Spawn), takes it back
// (Despawn, at once or after a delay), and when full grows, recycles its oldest copy or refuses;
// it can shrink back to a configured size (culling).
//
// Every copy has one lookup entry, (pool index * 65536) + its position, kept true through
// culling. Free copies hang under this component's object, named "<pool> (via '<object>')".
// Objects are identified by their engine instance id, so a copy destroyed from outside is never
// mistaken for a new object at the same address; such a copy is replaced when it is next needed.
#include "assets/R2_AssetT.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "util/PoolContent.h"
#include "util/PoolEnums.h"
#include "util/PoolIdentifier.h"
#include "util/PoolProperties.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <map>
#include <memory>
#include <set>

class BundlePrefab;

namespace Merolk::PrefabPool::Player {

class MrkPrefabPool : public eng::Component {
public:
    static constexpr float MaximumDelta = 1.0f;

    // --- used by the game ---------------------------------------------------------------------
    // Appends a pool and fills it at once.
    void AddPool(const PoolProperties& properties);
    // The first pool (in index order) whose name matches, ignoring case.
    std::optional<PoolIdentifier> GetPool(std::string_view poolName) const;
    // A copy, active and marked spawned, or nullptr (pool not ready, or full without
    // ExpandIfFull/CycleUsed).
    eng::GameObject* Spawn(PoolIdentifier poolIdentifier);
    eng::GameObject* Spawn(const std::optional<PoolIdentifier>& poolIdentifier) {
        return poolIdentifier ? Spawn(*poolIdentifier) : nullptr;
    }
    bool Despawn(eng::GameObject* instance) { return Despawn(instance, 0.0f); }
    bool Despawn(eng::GameObject* instance, float despawnDelay);

    // --- further operations -------------------------------------------------------------------
    bool Despawn(PoolIdentifier poolIdentifier, eng::GameObject* instance) { return Despawn(poolIdentifier, instance, 0.0f); }
    bool Despawn(PoolIdentifier poolIdentifier, eng::GameObject* instance, float despawnDelay);
    SpawnState GetState(const eng::GameObject* instance) const;
    SpawnState GetState(PoolIdentifier poolIdentifier, const eng::GameObject* instance) const;
    void InitialisePool();
    void InitialisePool(PoolIdentifier poolIdentifier);
    bool AreAllPrefabPoolsPrepared();
    void ResetPool();
    void ResetPool(PoolIdentifier poolIdentifier);
    void CullPool();
    void CullPool(PoolIdentifier poolIdentifier);
    void DespawnPool();
    void DespawnPool(PoolIdentifier poolIdentifier);

    // --- scene configuration and inspection ---------------------------------------------------
    std::vector<PoolProperties> m_poolProperties;
    InitialisationPoint m_initialisationPoint = InitialisationPoint::SceneLoaded;

    const std::vector<PoolContent>& PoolContents() const { return m_poolContent; }
    // Number of copies a pool holds now (0 when unfilled or unknown).
    int InstanceCount(PoolIdentifier poolIdentifier) const;
    int SpawnedCount(PoolIdentifier poolIdentifier) const;
    bool HasStarted() const { return m_started; }

protected:
    void Start() override;
    void Update() override;

private:
    // Pools whose template is being loaded from a bundle, and their requests.
    std::set<std::int32_t> m_bundleLoading;
    std::map<std::int32_t, std::shared_ptr<R2_AssetT<BundlePrefab>>> m_bundleRequests;

    // Internal operations.
    eng::GameObject* SpawnFreeInstance(PoolIdentifier poolIdentifier);
    eng::GameObject* SpawnNewInstance(PoolIdentifier poolIdentifier);
    eng::GameObject* SpawnOldestInstance(PoolIdentifier poolIdentifier);
    void SetInstanceSpawnState(PoolIdentifier poolIdentifier, int instanceIndex, bool spawned);
    int AddInstanceToPool(PoolIdentifier poolIdentifier);
    bool IsPrefabPoolPrepared(PoolIdentifier poolIdentifier);
    bool IsInstanceCullingRequired(PoolIdentifier poolIdentifier) const;
    void CullExcessiveInstances(PoolIdentifier poolIdentifier);
    void ValidatePoolProperties();
    void InitialisePoolContentsList();
    void InitialisePoolContent(PoolIdentifier poolIdentifier);
    eng::Routine DelayInstanceDespawn(PoolIdentifier poolIdentifier, int instanceIndex, float despawnDelay);
    eng::Routine DelayInstanceCulling(PoolIdentifier poolIdentifier);
    eng::Routine DisableInstanceNextFrame(eng::Ref<eng::GameObject> go);
    eng::Routine InitialisePoolContentAssetBundle(PoolIdentifier poolIdentifier);

    bool ValidIndex(PoolIdentifier poolIdentifier) const;
    // The current position of a copy (by instance id) in its pool, or -1.
    int PositionOf(std::uint64_t instanceId) const;
    // Rewrites the lookup entries of a pool's copies from `from` on.
    void ReindexFrom(PoolIdentifier poolIdentifier, int from);
    // Replaces a copy destroyed from outside with a fresh one at the same position.
    void EnsureAlive(PoolIdentifier poolIdentifier, int instanceIndex);
    eng::GameObject* MakeCopy(PoolIdentifier poolIdentifier);
    float FrameTime(PoolIdentifier poolIdentifier) const;
    std::int64_t NextBirthTime();
    std::string TemplateName(PoolIdentifier poolIdentifier) const;

    std::vector<PoolContent> m_poolContent;
    std::unordered_map<std::uint64_t, std::int32_t> m_objectLookup;
    float m_timeLastFrame = 0.0f;
    float m_independentDelta = 0.0f;
    bool m_started = false;
    std::vector<int> m_fillOnStart;
    std::int64_t m_lastBirthTime = 0;
};

} // namespace Merolk::PrefabPool::Player
