/*
 * Converts a pool's configuration to JSON and back, one key per field. Both functions spell the
 * keys out separately, so a renamed or added field must be changed in each or it no longer
 * survives a round trip.
 */
#include "util/PoolProperties.h"

namespace Merolk::PrefabPool::Player {

void to_json(eng::ordered_json& j, const PoolProperties& p) {
    // Starting from an empty object drops whatever j held; the assignments below then fix the key
    // order.
    j = eng::ordered_json::object();
    j["m_poolName"] = p.m_poolName;
    j["m_poolSource"] = static_cast<std::int32_t>(p.m_poolSource);
    j["m_resourceName"] = p.m_resourceName;
    j["m_prefab"] = p.m_prefab;
    j["m_initialSize"] = p.m_initialSize;
    j["m_maximumSize"] = p.m_maximumSize;
    j["m_behaviour"] = static_cast<std::int32_t>(p.m_behaviour);
    j["m_cullSize"] = p.m_cullSize;
    j["m_cullDelay"] = p.m_cullDelay;
    j["m_keepObjectsEnabled"] = p.m_keepObjectsEnabled;
}

// p is not reset first, so a partial object patches the configuration it already holds.
void from_json(const eng::ordered_json& j, PoolProperties& p) {
    eng::Json::ReadField(j, "m_poolName", p.m_poolName);
    std::int32_t source = static_cast<std::int32_t>(p.m_poolSource);
    // An unknown source number would make a pool that can never be explained: keep the old one.
    if (eng::Json::ReadField(j, "m_poolSource", source) && source >= 0 && source <= 2)
        p.m_poolSource = static_cast<PoolProperties::Source>(source);
    eng::Json::ReadField(j, "m_resourceName", p.m_resourceName);
    eng::Json::ReadField(j, "m_prefab", p.m_prefab);
    eng::Json::ReadField(j, "m_initialSize", p.m_initialSize);
    eng::Json::ReadField(j, "m_maximumSize", p.m_maximumSize);
    std::int32_t behaviour = static_cast<std::int32_t>(p.m_behaviour);
    // Flags add up, so 17 (CycleUsed 1 + AutomaticCulling 16) is valid without being a named
    // enumerator.
    if (eng::Json::ReadField(j, "m_behaviour", behaviour)) p.m_behaviour = static_cast<PoolProperties::Behaviour>(behaviour);
    eng::Json::ReadField(j, "m_cullSize", p.m_cullSize);
    eng::Json::ReadField(j, "m_cullDelay", p.m_cullDelay);
    eng::Json::ReadField(j, "m_keepObjectsEnabled", p.m_keepObjectsEnabled);
}

} // namespace Merolk::PrefabPool::Player
