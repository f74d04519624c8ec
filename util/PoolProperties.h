#pragma once
// One pool's configuration (scene data).
//
// The template (`m_prefab`) is the path of a registered engine template (eng::Templates); for
// source Resource it is looked up by `m_resourceName` when the pool is filled.
#include "engine/core/Json.h"

#include <cstdint>
#include <string>

namespace Merolk::PrefabPool::Player {

class PoolProperties {
public:
    // Combinable behaviour flags.
    enum class Behaviour : std::int32_t {
        None = 0,
        CycleUsed = 1,          // when full, hand out the in-use copy spawned longest ago
        ExternalOwnership = 2,  // a despawned copy stays where its taker put it
        ExpandIfFull = 4,       // when full, make another copy (and report it)
        UnloadAssets = 8,       // on reset of a resource-fed pool, unload unused assets
        AutomaticCulling = 16,  // after a despawn, shrink back to m_cullSize
        Expanded = 32,          // declared; nothing sets or reads it
        IgnoreTimeScale = 64,   // delays count real time
        ActiveForOneFrame = 128 // after filling, activate the copies for one frame
    };
    enum class Source : std::int32_t { Prefab = 0, Resource = 1, AssetBundle = 2 };

    PoolProperties() = default;
    PoolProperties(std::string poolName, Source poolSource, std::string resourceName, std::string prefab,
                   std::int32_t initialSize, std::int32_t maximumSize, Behaviour behaviour)
        : m_poolName(std::move(poolName)),
          m_poolSource(poolSource),
          m_resourceName(std::move(resourceName)),
          m_prefab(std::move(prefab)),
          m_initialSize(initialSize),
          m_maximumSize(maximumSize),
          m_behaviour(behaviour) {}

    bool Has(Behaviour flag) const {
        return (static_cast<std::int32_t>(m_behaviour) & static_cast<std::int32_t>(flag)) != 0;
    }

    std::string m_poolName;
    Source m_poolSource = Source::Prefab;
    std::string m_resourceName;
    std::string m_prefab;
    std::int32_t m_initialSize = 0;
    std::int32_t m_maximumSize = 0;
    Behaviour m_behaviour = Behaviour::None;
    std::int32_t m_cullSize = 0;
    float m_cullDelay = 0.0f;
    bool m_keepObjectsEnabled = false;
};

constexpr PoolProperties::Behaviour operator|(PoolProperties::Behaviour a, PoolProperties::Behaviour b) {
    return static_cast<PoolProperties::Behaviour>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr PoolProperties::Behaviour operator&(PoolProperties::Behaviour a, PoolProperties::Behaviour b) {
    return static_cast<PoolProperties::Behaviour>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

// Pool configurations as JSON (designer-tuned pools in resources/): keys are the field names in
// declared order, enumerations as their numbers. Reading is lenient: a missing or mistyped key
// keeps the current value.
void to_json(eng::ordered_json& j, const PoolProperties& p);
void from_json(const eng::ordered_json& j, PoolProperties& p);

} // namespace Merolk::PrefabPool::Player
