#pragma once
// One pool's live state. The three lists are parallel (position k describes copy k) and hold
// entries only while the pool is filled.
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "util/PoolIdentifier.h"

#include <cstdint>
#include <vector>

namespace Merolk::PrefabPool::Player {

class PoolContent {
public:
    enum class InstanceState : std::int32_t {
        None = 0,
        Spawned = 1,
        DelayedDespawning = 2,
        IgnoreTimeScale = 4, // declared, not acted on
    };
    enum class PoolState : std::int32_t { None = 0, Initialised = 1, Culling = 2 };

    explicit PoolContent(PoolIdentifier identifier) : m_identifier(identifier) {}

    std::vector<eng::Ref<eng::GameObject>> m_instances;
    // When each copy was last spawned, in ticks of 100 ns (0: never).
    std::vector<std::int64_t> m_birthTime;
    std::vector<InstanceState> m_instanceState;
    PoolIdentifier m_identifier;
    PoolState m_poolState = PoolState::None;

    bool HasState(PoolState flag) const {
        return (static_cast<std::int32_t>(m_poolState) & static_cast<std::int32_t>(flag)) != 0;
    }
    void SetState(PoolState flag, bool on) {
        const auto bits = static_cast<std::int32_t>(m_poolState);
        const auto f = static_cast<std::int32_t>(flag);
        m_poolState = static_cast<PoolState>(on ? (bits | f) : (bits & ~f));
    }
    bool HasInstanceState(std::size_t index, InstanceState flag) const {
        return (static_cast<std::int32_t>(m_instanceState[index]) & static_cast<std::int32_t>(flag)) != 0;
    }
    void SetInstanceState(std::size_t index, InstanceState flag, bool on) {
        const auto bits = static_cast<std::int32_t>(m_instanceState[index]);
        const auto f = static_cast<std::int32_t>(flag);
        m_instanceState[index] = static_cast<InstanceState>(on ? (bits | f) : (bits & ~f));
    }
};

} // namespace Merolk::PrefabPool::Player
