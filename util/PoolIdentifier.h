#pragma once
// Names one pool of a pool component: its position in the component's lists.
#include <cstdint>

namespace Merolk::PrefabPool::Player {

struct PoolIdentifier {
    std::int32_t Index = 0;
    bool operator==(const PoolIdentifier& other) const { return Index == other.Index; }
};

} // namespace Merolk::PrefabPool::Player
