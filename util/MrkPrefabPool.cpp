/*
 * Keeps pools of copies made from templates, hands them out on Spawn and takes them back on
 * Despawn, so that objects are reused. Settings and contents are parallel lists indexed by
 * PoolIdentifier; within a pool the copies, birth times and states are parallel too, indexed by
 * position. m_objectLookup leads from a copy's instance id to its pool and position, so code that
 * adds, moves or removes copies must keep it in step. Start makes the contents lists, a pool is
 * filled before its first spawn, and SetInstanceSpawnState carries out the changes between spawned
 * and despawned.
 */
#include "util/MrkPrefabPool.h"

#include "assets/BundlePrefab.h"
#include "assets/Resources2.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace Merolk::PrefabPool::Player {

namespace {
using IS = PoolContent::InstanceState;
using PS = PoolContent::PoolState;
using Behaviour = PoolProperties::Behaviour;

// A lookup value is pool index * 65536 + position. Pool 2, position 5 is stored as 131077;
// dividing gives back 2 and the remainder 5. In 32 bits this holds pool indexes up to 32767.
constexpr std::int32_t kPositionsPerPool = 65536;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The cast matters: tolower is undefined for a negative char, which a byte above 127 can be.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

float RealTimeSinceStart() {
    eng::Application* app = eng::Application::Current();
    return app ? static_cast<float>(app->GetTime().RealtimeSinceStartup()) : 0.0f;
}
} // namespace

// --- start and frame ----------------------------------------------------------------------------

void MrkPrefabPool::Start() {
    // Only reports bad settings; the pools concerned stay in the list, so indexes do not shift.
    ValidatePoolProperties();
    // Must come before m_started is set, because from then on AddPool appends to this list
    // directly.
    InitialisePoolContentsList();
    m_started = true;
    // With another initialisation point the pools wait for InitialisePool or their first use.
    // Pools already filled here are passed over by the loop below, since filling an initialised
    // pool does nothing.
    if (m_initialisationPoint == InitialisationPoint::SceneLoaded) InitialisePool();
    // Pools added before the start are filled now, as AddPool promises.
    for (int index : m_fillOnStart) InitialisePoolContent(PoolIdentifier{index});
    m_fillOnStart.clear();
    m_timeLastFrame = RealTimeSinceStart();
}

void MrkPrefabPool::Update() {
    const float now = RealTimeSinceStart();
    // Real time since the last frame, kept within 0 and MaximumDelta so that a long stall cannot
    // use up a whole delay in one step. FrameTime hands it to pools that ignore the time scale.
    m_independentDelta = std::clamp(now - m_timeLastFrame, 0.0f, MaximumDelta);
    m_timeLastFrame = now;
}

void MrkPrefabPool::ValidatePoolProperties() {
    const std::string& owner = GetGameObject()->Name();
    int noMaximum = 0, noSource = 0;
    for (const PoolProperties& p : m_poolProperties) {
        // Such a pool could never grow past its initial copies, because Spawn adds new ones only
        // below the maximum or with ExpandIfFull.
        if (!p.Has(Behaviour::ExpandIfFull) && p.m_maximumSize == 0) ++noMaximum;
        // No source: nothing to copy from, so the pool could never fill.
        const bool hasSource = p.m_poolSource == PoolProperties::Source::Prefab ? !p.m_prefab.empty()
                                                                                  : !p.m_resourceName.empty();
        if (!hasSource) ++noSource;
    }
    if (noMaximum > 0) eng::Log::Error("There are {0} prefab pools with a maximum size of 0 on {1}", noMaximum, owner);
    if (noSource > 0) eng::Log::Error("There are {0} prefab pools with no assigned source on {1}", noSource, owner);
}

void MrkPrefabPool::InitialisePoolContentsList() {
    m_poolContent.clear();
    m_poolContent.reserve(m_poolProperties.size());
    for (std::size_t k = 0; k < m_poolProperties.size(); ++k)
        m_poolContent.emplace_back(PoolIdentifier{static_cast<std::int32_t>(k)});
    // The old entries point to positions in the contents just dropped.
    m_objectLookup.clear();
}

// --- pools ----------------------------------------------------------------------------------------

void MrkPrefabPool::AddPool(const PoolProperties& properties) {
    m_poolProperties.push_back(properties);
    const int index = static_cast<int>(m_poolProperties.size()) - 1;
    if (!m_started) {
        // The contents list is made at start; fill this pool then.
        m_fillOnStart.push_back(index);
        return;
    }
    // Both lists grow by one, so the new pool has the same index in each.
    m_poolContent.emplace_back(PoolIdentifier{index});
    InitialisePoolContent(PoolIdentifier{index});
}

std::optional<PoolIdentifier> MrkPrefabPool::GetPool(std::string_view poolName) const {
    // Bounded by both lists: before Start the contents are empty and no name is found. With
    // duplicate names the first pool wins.
    for (std::size_t k = 0; k < m_poolProperties.size() && k < m_poolContent.size(); ++k)
        if (EqualsIgnoreCase(m_poolProperties[k].m_poolName, poolName)) return m_poolContent[k].m_identifier;
    return std::nullopt;
}

bool MrkPrefabPool::ValidIndex(PoolIdentifier id) const {
    // Both lists are checked because pools added before Start have settings but no contents yet.
    return id.Index >= 0 && static_cast<std::size_t>(id.Index) < m_poolContent.size() &&
           static_cast<std::size_t>(id.Index) < m_poolProperties.size();
}

void MrkPrefabPool::InitialisePool() {
    for (std::size_t k = 0; k < m_poolContent.size(); ++k) InitialisePoolContent(PoolIdentifier{static_cast<std::int32_t>(k)});
}

void MrkPrefabPool::InitialisePool(PoolIdentifier id) { InitialisePoolContent(id); }

void MrkPrefabPool::InitialisePoolContent(PoolIdentifier id) {
    if (!ValidIndex(id)) return;
    PoolContent& content = m_poolContent[static_cast<std::size_t>(id.Index)];
    PoolProperties& props = m_poolProperties[static_cast<std::size_t>(id.Index)];
    // Makes repeated calls harmless: a filled pool does not get its initial copies twice.
    if (content.HasState(PS::Initialised)) return;
    // A resource name without a registered template leaves m_prefab empty, so the pool stays
    // unfilled below and a later call looks again.
    if (props.m_poolSource == PoolProperties::Source::Resource && !props.m_resourceName.empty())
        props.m_prefab = eng::Templates::Exists(props.m_resourceName) ? props.m_resourceName : std::string();
    // On the first call m_prefab is still empty and the load starts. The routine later sets
    // m_prefab to a registered template and calls this method again, which then passes this test
    // and fills the pool.
    if (props.m_poolSource == PoolProperties::Source::AssetBundle && !props.m_resourceName.empty() &&
        (props.m_prefab.empty() || !eng::Templates::Exists(props.m_prefab))) {
        // The template comes from the asset loader first; the pool fills once it is there.
        if (!m_bundleLoading.count(id.Index)) {
            // Marked before the routine starts, so that further calls during the load do not start
            // a second one.
            m_bundleLoading.insert(id.Index);
            StartRoutine(InitialisePoolContentAssetBundle(id));
        }
        return;
    }
    if (props.m_prefab.empty() || !eng::Templates::Exists(props.m_prefab)) return; // no template: stays unfilled
    // A negative initial size counts as 0: the pool is prepared but empty, and Spawn makes the
    // copies.
    const int initial = std::max(0, props.m_initialSize);
    content.m_instances.reserve(static_cast<std::size_t>(initial));
    content.m_birthTime.reserve(static_cast<std::size_t>(initial));
    content.m_instanceState.reserve(static_cast<std::size_t>(initial));
    for (int i = 0; i < initial; ++i)
        if (AddInstanceToPool(id) < 0) break;
    // The copies are switched on together and off again in the next frame, unless the pool keeps
    // its objects enabled anyway.
    if (props.Has(Behaviour::ActiveForOneFrame)) {
        // Copies held by reference: starting a routine may run code that touches the pool.
        const std::vector<eng::Ref<eng::GameObject>> copies = content.m_instances;
        for (const auto& copy : copies)
            if (eng::GameObject* go = copy.Get()) go->SetActive(true);
        if (!props.m_keepObjectsEnabled)
            for (const auto& copy : copies) StartRoutine(DisableInstanceNextFrame(copy));
    }
    // Looked up by index again, since code run by the activation above may have added a pool and
    // moved the list.
    m_poolContent[static_cast<std::size_t>(id.Index)].SetState(PS::Initialised, true);
}

eng::Routine MrkPrefabPool::InitialisePoolContentAssetBundle(PoolIdentifier id) {
    co_await eng::NextFrame();
    if (!ValidIndex(id)) co_return;
    // Copied, because a reference into the settings list may not survive the waits below if a pool
    // is added meanwhile.
    const std::string bundle = m_poolProperties[static_cast<std::size_t>(id.Index)].m_resourceName;
    const int index = id.Index;
    m_bundleRequests[index] = Resources2::Api()->Load_AssetBundle<BundlePrefab>(bundle, R2_AssetType::Prefab);
    // (Only `this` and a number are captured: GCC 12 destroys captured objects of a co_await
    // temporary twice.)
    co_await eng::WaitUntil([this, index] { return !m_bundleRequests[index] || m_bundleRequests[index]->IsDone(); });
    auto request = std::move(m_bundleRequests[index]);
    m_bundleRequests.erase(index);
    // Cleared before the result is judged: after a failed load the next attempt to prepare the
    // pool may start a new one.
    m_bundleLoading.erase(index);
    if (!ValidIndex(id)) co_return;
    if (!request || !request->IsComplete() || !request->dataT) {
        eng::Log::Warning("PrefabPool: the template of '{}' could not be loaded from bundle '{}': {}",
                          m_poolProperties[static_cast<std::size_t>(id.Index)].m_poolName, bundle,
                          request ? request->error : std::string("no loader"));
        co_return;
    }
    // Registered as an engine template, so copies are made the same way as for any other source.
    const std::string path = "Bundles/" + bundle;
    // The builder captures dataT itself, because request ends with this routine while the template
    // is used for later copies.
    eng::Templates::Register(path, [prefab = request->dataT](eng::GameObject& root) { prefab->BuildInto(root); });
    m_poolProperties[static_cast<std::size_t>(id.Index)].m_prefab = path;
    InitialisePoolContent(id);
}

eng::Routine MrkPrefabPool::DisableInstanceNextFrame(eng::Ref<eng::GameObject> go) {
    co_await eng::NextFrame();
    eng::GameObject* object = go.Get();
    if (!object) co_return;
    // A copy spawned during that frame is in use: leave it on.
    const int position = PositionOf(object->InstanceId());
    // A copy that is no longer in the lookup has no spawn state to check and is simply switched
    // off.
    if (position >= 0) {
        const auto it = m_objectLookup.find(object->InstanceId());
        const PoolContent& content = m_poolContent[static_cast<std::size_t>(it->second / kPositionsPerPool)];
        if (content.HasInstanceState(static_cast<std::size_t>(position), IS::Spawned)) co_return;
    }
    object->SetActive(false);
}

bool MrkPrefabPool::IsPrefabPoolPrepared(PoolIdentifier id) {
    if (!ValidIndex(id)) return false;
    if (m_poolContent[static_cast<std::size_t>(id.Index)].HasState(PS::Initialised)) return true;
    // Here the question itself fills the pool. It can still answer false, for instance while a
    // bundle is loading, and Spawn returns nullptr until that is done.
    if (m_initialisationPoint == InitialisationPoint::OnFirstUse) {
        InitialisePoolContent(id);
        return m_poolContent[static_cast<std::size_t>(id.Index)].HasState(PS::Initialised);
    }
    return false;
}

bool MrkPrefabPool::AreAllPrefabPoolsPrepared() {
    // Stops at the first unprepared pool, so with OnFirstUse the pools after it are not filled by
    // this call. An empty list counts as prepared.
    for (std::size_t k = 0; k < m_poolContent.size(); ++k)
        if (!IsPrefabPoolPrepared(PoolIdentifier{static_cast<std::int32_t>(k)})) return false;
    return true;
}

// --- copies ---------------------------------------------------------------------------------------

std::string MrkPrefabPool::TemplateName(PoolIdentifier id) const {
    const std::string& path = m_poolProperties[static_cast<std::size_t>(id.Index)].m_prefab;
    // Keeps the part after the last slash: "Bundles/coins" gives "coins", and a path without a
    // slash is returned whole.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

eng::GameObject* MrkPrefabPool::MakeCopy(PoolIdentifier id) {
    const PoolProperties& props = m_poolProperties[static_cast<std::size_t>(id.Index)];
    eng::GameObject* copy = eng::Templates::Instantiate(props.m_prefab, nullptr);
    if (!copy) return nullptr;
    copy->SetParent(GetGameObject(), true);
    // A new copy starts switched off unless the pool keeps its objects enabled; spawning switches
    // it on.
    copy->SetActive(props.m_keepObjectsEnabled);
    copy->SetName(fmt::format("{0} (via '{1}')", props.m_poolName, GetGameObject()->Name()));
    return copy;
}

int MrkPrefabPool::AddInstanceToPool(PoolIdentifier id) {
    PoolContent& content = m_poolContent[static_cast<std::size_t>(id.Index)];
    // Stops at 65535 copies, positions 0 to 65534, so that a position can never run into the
    // lookup range of the next pool.
    if (content.m_instances.size() >= static_cast<std::size_t>(kPositionsPerPool - 1)) {
        eng::Log::Error("PrefabPool: pool '{}' cannot hold more copies", m_poolProperties[static_cast<std::size_t>(id.Index)].m_poolName);
        return -1;
    }
    eng::GameObject* copy = MakeCopy(id);
    if (!copy) return -1;
    // The three lists must grow together, since one position indexes them all.
    content.m_instances.emplace_back(copy);
    content.m_birthTime.push_back(0);
    content.m_instanceState.push_back(IS::None);
    const int position = static_cast<int>(content.m_instances.size()) - 1;
    m_objectLookup[copy->InstanceId()] = id.Index * kPositionsPerPool + position;
    return position;
}

void MrkPrefabPool::EnsureAlive(PoolIdentifier id, int index) {
    PoolContent& content = m_poolContent[static_cast<std::size_t>(id.Index)];
    auto& slot = content.m_instances[static_cast<std::size_t>(index)];
    // A copy can be destroyed outside the pool while its slot remains. The replacement takes the
    // same position, so the other copies keep theirs.
    if (slot.IsUsable()) return;
    eng::GameObject* copy = MakeCopy(id);
    if (!copy) return;
    slot = copy;
    m_objectLookup[copy->InstanceId()] = id.Index * kPositionsPerPool + index;
}

std::int64_t MrkPrefabPool::NextBirthTime() {
    // Ticks of 100 ns of the wall clock, made strictly increasing so that "spawned longest ago"
    // stays true within one tick and when the clock is set back.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    // If the last value was 1000 and the clock now reads 1000 or 990, the result is 1001.
    // SpawnOldestInstance therefore never meets equal birth times.
    m_lastBirthTime = std::max(ticks, m_lastBirthTime + 1);
    return m_lastBirthTime;
}

void MrkPrefabPool::SetInstanceSpawnState(PoolIdentifier id, int index, bool spawned) {
    PoolContent& content = m_poolContent[static_cast<std::size_t>(id.Index)];
    const PoolProperties& props = m_poolProperties[static_cast<std::size_t>(id.Index)];
    const auto k = static_cast<std::size_t>(index);
    eng::GameObject* go = content.m_instances[k].Get();
    if (spawned) {
        // Marked as spawned before activation, because code run by SetActive may spawn from this
        // pool and must not be given the same copy.
        content.SetInstanceState(k, IS::Spawned, true);
        content.m_birthTime[k] = NextBirthTime();
        if (go) go->SetActive(true);
        // A delayed despawn from the copy's earlier use checks this flag before it waits another
        // frame, and gives up when it is cleared.
        content.SetInstanceState(k, IS::DelayedDespawning, false);
        return;
    }
    content.SetInstanceState(k, IS::Spawned, false);
    if (go && !props.m_keepObjectsEnabled) go->SetActive(false);
    // Brings the copy back under the pool's object if its user had moved it elsewhere; with
    // ExternalOwnership it stays where it is.
    if (go && !props.Has(Behaviour::ExternalOwnership)) go->SetParent(GetGameObject(), true);
    // Cleared before any culling below, which may move or remove this very copy.
    content.SetInstanceState(k, IS::DelayedDespawning, false);
    // The Culling state means a delayed cull is already waiting, so a burst of despawns starts one
    // routine and not one per copy. After an immediate cull the index passed in may belong to
    // another copy or to none.
    if (props.Has(Behaviour::AutomaticCulling) && !content.HasState(PS::Culling) && IsInstanceCullingRequired(id)) {
        if (props.m_cullDelay == 0.0f) CullExcessiveInstances(id);
        else StartRoutine(DelayInstanceCulling(id));
    }
}

eng::GameObject* MrkPrefabPool::SpawnFreeInstance(PoolIdentifier id) {
    PoolContent& content = m_poolContent[static_cast<std::size_t>(id.Index)];
    // Takes the lowest free position. Culling removes free copies from the other end, so the front
    // of the list is the part that is reused and kept.
    for (std::size_t k = 0; k < content.m_instances.size(); ++k) {
        if (content.HasInstanceState(k, IS::Spawned)) continue;
        EnsureAlive(id, static_cast<int>(k));
        SetInstanceSpawnState(id, static_cast<int>(k), true);
        return content.m_instances[k].Get();
    }
    return nullptr;
}

eng::GameObject* MrkPrefabPool::SpawnNewInstance(PoolIdentifier id) {
    const int position = AddInstanceToPool(id);
    if (position < 0) return nullptr;
    SetInstanceSpawnState(id, position, true);
    return m_poolContent[static_cast<std::size_t>(id.Index)].m_instances[static_cast<std::size_t>(position)].Get();
}

eng::GameObject* MrkPrefabPool::SpawnOldestInstance(PoolIdentifier id) {
    PoolContent& content = m_poolContent[static_cast<std::size_t>(id.Index)];
    int oldest = -1;
    for (std::size_t k = 0; k < content.m_instances.size(); ++k) {
        // Free copies are skipped, as their birth time is left from an earlier use.
        if (!content.HasInstanceState(k, IS::Spawned)) continue;
        if (oldest < 0 || content.m_birthTime[k] < content.m_birthTime[static_cast<std::size_t>(oldest)])
            oldest = static_cast<int>(k);
    }
    if (oldest < 0) return nullptr;
    EnsureAlive(id, oldest);
    // The copy is not despawned first: it stays active and under its present parent. Its new birth
    // time makes it the youngest, so repeated calls go round all the spawned copies.
    SetInstanceSpawnState(id, oldest, true);
    return content.m_instances[static_cast<std::size_t>(oldest)].Get();
}

eng::GameObject* MrkPrefabPool::Spawn(PoolIdentifier id) {
    if (!IsPrefabPoolPrepared(id)) return nullptr;
    // The order is a free copy, growth up to the maximum, growth beyond it, then the oldest copy
    // in use. With a maximum of 3 and three copies spawned, the fourth call adds a copy under
    // ExpandIfFull, takes over the oldest under CycleUsed alone, and returns nullptr with neither.
    if (eng::GameObject* free = SpawnFreeInstance(id)) return free;
    const PoolProperties& props = m_poolProperties[static_cast<std::size_t>(id.Index)];
    const int count = static_cast<int>(m_poolContent[static_cast<std::size_t>(id.Index)].m_instances.size());
    if (count < props.m_maximumSize) return SpawnNewInstance(id);
    if (props.Has(Behaviour::ExpandIfFull)) {
        eng::Log::Error("PrefabPool::Spawn - Increasing a pool: {}", TemplateName(id));
        return SpawnNewInstance(id);
    }
    if (props.Has(Behaviour::CycleUsed)) return SpawnOldestInstance(id);
    return nullptr;
}

// --- despawn ----------------------------------------------------------------------------------------

int MrkPrefabPool::PositionOf(std::uint64_t instanceId) const {
    const auto it = m_objectLookup.find(instanceId);
    return it == m_objectLookup.end() ? -1 : it->second % kPositionsPerPool;
}

bool MrkPrefabPool::Despawn(eng::GameObject* instance, float despawnDelay) {
    if (!instance) return false;
    const auto it = m_objectLookup.find(instance->InstanceId());
    // True means that the copy belongs to a pool of this object, not that it is already despawned:
    // with a delay the work has just begun.
    if (it == m_objectLookup.end()) return false;
    const PoolIdentifier id{it->second / kPositionsPerPool};
    const int position = it->second % kPositionsPerPool;
    // A negative delay also goes to the routine, which despawns without waiting because 0 elapsed
    // seconds already reach it.
    if (despawnDelay == 0.0f) SetInstanceSpawnState(id, position, false);
    else StartRoutine(DelayInstanceDespawn(id, position, despawnDelay));
    return true;
}

bool MrkPrefabPool::Despawn(PoolIdentifier id, eng::GameObject* instance, float despawnDelay) {
    if (!instance || !IsPrefabPoolPrepared(id)) return false;
    const auto it = m_objectLookup.find(instance->InstanceId());
    // A copy of another pool is refused here, which the overload without an identifier would
    // despawn.
    if (it == m_objectLookup.end() || it->second / kPositionsPerPool != id.Index) return false;
    return Despawn(instance, despawnDelay);
}

eng::Routine MrkPrefabPool::DelayInstanceDespawn(PoolIdentifier id, int instanceIndex, float despawnDelay) {
    PoolContent* content = &m_poolContent[static_cast<std::size_t>(id.Index)];
    // Set before the first wait; spawning or despawning the copy meanwhile clears it.
    content->SetInstanceState(static_cast<std::size_t>(instanceIndex), IS::DelayedDespawning, true);
    eng::GameObject* go = content->m_instances[static_cast<std::size_t>(instanceIndex)].Get();
    if (!go) co_return;
    // Followed by identity: culling may move the copy down while we wait.
    const std::uint64_t instanceId = go->InstanceId();
    float elapsed = 0.0f;
    for (;;) {
        const int position = PositionOf(instanceId);
        if (position < 0) co_return; // culled or reset meanwhile
        // Fetched anew on each pass, since a pool added during the wait may have moved the list.
        content = &m_poolContent[static_cast<std::size_t>(id.Index)];
        // The delay ends on the first frame that reaches it: 0.05 s at 0.02 s a frame adds up to
        // 0.02, 0.04 and 0.06, so the copy goes on the third frame.
        if (elapsed >= despawnDelay) {
            SetInstanceSpawnState(id, position, false);
            co_return;
        }
        if (!content->HasInstanceState(static_cast<std::size_t>(position), IS::DelayedDespawning)) co_return;
        co_await eng::NextFrame();
        elapsed += FrameTime(id);
    }
}

float MrkPrefabPool::FrameTime(PoolIdentifier id) const {
    // The delta measured in Update goes on while the game's time is scaled or stopped; other pools
    // follow the engine's frame time.
    if (m_poolProperties[static_cast<std::size_t>(id.Index)].Has(Behaviour::IgnoreTimeScale)) return m_independentDelta;
    eng::Application* app = eng::Application::Current();
    return app ? app->GetTime().DeltaTime() : 0.0f;
}

// --- culling and reset --------------------------------------------------------------------------

bool MrkPrefabPool::IsInstanceCullingRequired(PoolIdentifier id) const {
    const PoolContent& content = m_poolContent[static_cast<std::size_t>(id.Index)];
    const int cullSize = m_poolProperties[static_cast<std::size_t>(id.Index)].m_cullSize;
    int spawned = 0;
    for (std::size_t k = 0; k < content.m_instances.size(); ++k)
        if (content.HasInstanceState(k, IS::Spawned)) ++spawned;
    // Waits until the spawned copies alone fit in the cull size, so there are enough free ones to
    // get down to it. With 10 copies and a cull size of 4, five spawned means no cull; four
    // spawned means the six free copies can go.
    return static_cast<int>(content.m_instances.size()) > cullSize && spawned <= cullSize;
}

eng::Routine MrkPrefabPool::DelayInstanceCulling(PoolIdentifier id) {
    m_poolContent[static_cast<std::size_t>(id.Index)].SetState(PS::Culling, true);
    const float delay = m_poolProperties[static_cast<std::size_t>(id.Index)].m_cullDelay;
    float elapsed = 0.0f;
    // Ends early when the state is cleared by a cull made in the meantime; elapsed is then
    // normally short of the delay and nothing more is removed.
    while (elapsed < delay && m_poolContent[static_cast<std::size_t>(id.Index)].HasState(PS::Culling)) {
        co_await eng::NextFrame();
        elapsed += FrameTime(id);
    }
    // Asked again, because copies spawned during the wait may have made the cull unwanted.
    if (elapsed >= delay && IsInstanceCullingRequired(id)) CullExcessiveInstances(id);
    m_poolContent[static_cast<std::size_t>(id.Index)].SetState(PS::Culling, false);
}

void MrkPrefabPool::ReindexFrom(PoolIdentifier id, int from) {
    const PoolContent& content = m_poolContent[static_cast<std::size_t>(id.Index)];
    // Copies before from have not moved, so their entries still hold.
    for (std::size_t k = static_cast<std::size_t>(std::max(0, from)); k < content.m_instances.size(); ++k)
        if (eng::GameObject* go = content.m_instances[k].Get())
            m_objectLookup[go->InstanceId()] = id.Index * kPositionsPerPool + static_cast<std::int32_t>(k);
}

void MrkPrefabPool::CullExcessiveInstances(PoolIdentifier id) {
    PoolContent& content = m_poolContent[static_cast<std::size_t>(id.Index)];
    // Also tells a waiting DelayInstanceCulling to stop.
    content.SetState(PS::Culling, false);
    const int cullSize = m_poolProperties[static_cast<std::size_t>(id.Index)].m_cullSize;
    int excess = static_cast<int>(content.m_instances.size()) - cullSize;
    if (excess < 1) return;
    int lowestRemoved = -1;
    // Runs from the back so that an erase does not shift the positions still to be visited. With
    // copies 0 to 5, a cull size of 3 and copies 1 and 4 spawned, it removes 5, 3 and 2; old copy
    // 4 moves to position 2, and the lookup is renewed from there.
    for (int k = static_cast<int>(content.m_instances.size()) - 1; k >= 0 && excess > 0; --k) {
        const auto pos = static_cast<std::size_t>(k);
        if (content.HasInstanceState(pos, IS::Spawned)) continue;
        if (eng::GameObject* go = content.m_instances[pos].Get()) {
            m_objectLookup.erase(go->InstanceId());
            eng::Object::Destroy(go);
        }
        content.m_instances.erase(content.m_instances.begin() + k);
        content.m_birthTime.erase(content.m_birthTime.begin() + k);
        content.m_instanceState.erase(content.m_instanceState.begin() + k);
        // The loop goes downwards, so the last value stored is the lowest.
        lowestRemoved = k;
        --excess;
    }
    if (lowestRemoved >= 0) ReindexFrom(id, lowestRemoved);
}

void MrkPrefabPool::CullPool() {
    for (std::size_t k = 0; k < m_poolContent.size(); ++k) CullPool(PoolIdentifier{static_cast<std::int32_t>(k)});
}

void MrkPrefabPool::CullPool(PoolIdentifier id) {
    if (!ValidIndex(id)) return;
    // A cull on request needs neither AutomaticCulling nor the cull delay, but keeps the same size
    // condition.
    if (IsInstanceCullingRequired(id)) CullExcessiveInstances(id);
}

void MrkPrefabPool::ResetPool() {
    for (std::size_t k = 0; k < m_poolContent.size(); ++k) ResetPool(PoolIdentifier{static_cast<std::int32_t>(k)});
}

void MrkPrefabPool::ResetPool(PoolIdentifier id) {
    if (!ValidIndex(id)) return;
    PoolContent& content = m_poolContent[static_cast<std::size_t>(id.Index)];
    PoolProperties& props = m_poolProperties[static_cast<std::size_t>(id.Index)];
    // One spawned copy is enough to leave the whole pool untouched; DespawnPool has to come first.
    for (std::size_t k = 0; k < content.m_instances.size(); ++k)
        if (content.HasInstanceState(k, IS::Spawned)) return;
    for (const auto& copy : content.m_instances) {
        if (eng::GameObject* go = copy.Get()) {
            m_objectLookup.erase(go->InstanceId());
            eng::Object::Destroy(go);
        }
    }
    content.m_instances.clear();
    content.m_birthTime.clear();
    content.m_instanceState.clear();
    if (props.m_poolSource == PoolProperties::Source::Resource || props.m_poolSource == PoolProperties::Source::AssetBundle) {
        // The next fill then finds the template again through m_resourceName. A Prefab pool keeps
        // m_prefab, which is its only source.
        props.m_prefab.clear();
        // Templates are code, so there is nothing to unload; the flag only matters for art.
        if (props.Has(Behaviour::UnloadAssets)) eng::Log::Info("PrefabPool: pool '{}' reset, templates released", props.m_poolName);
    }
    // Lets the pool be filled again, by InitialisePool or, with OnFirstUse, by the next Spawn.
    content.SetState(PS::Initialised, false);
}

void MrkPrefabPool::DespawnPool() {
    for (std::size_t k = 0; k < m_poolContent.size(); ++k) DespawnPool(PoolIdentifier{static_cast<std::int32_t>(k)});
}

void MrkPrefabPool::DespawnPool(PoolIdentifier id) {
    if (!ValidIndex(id)) return;
    // By identity: culling after each despawn may renumber the copies.
    std::vector<std::uint64_t> spawned;
    const PoolContent& content = m_poolContent[static_cast<std::size_t>(id.Index)];
    for (std::size_t k = 0; k < content.m_instances.size(); ++k)
        if (content.HasInstanceState(k, IS::Spawned))
            if (eng::GameObject* go = content.m_instances[k].Get()) spawned.push_back(go->InstanceId());
    for (std::uint64_t instanceId : spawned) {
        const int position = PositionOf(instanceId);
        // Goes through the normal despawn, so parenting and automatic culling apply to each copy.
        if (position >= 0) SetInstanceSpawnState(id, position, false);
    }
}

// --- queries ------------------------------------------------------------------------------------

SpawnState MrkPrefabPool::GetState(const eng::GameObject* instance) const {
    if (!instance) return SpawnState::Unknown;
    const auto it = m_objectLookup.find(instance->InstanceId());
    // Unknown covers null, objects that never came from a pool, and copies culled or reset since.
    if (it == m_objectLookup.end()) return SpawnState::Unknown;
    const PoolContent& content = m_poolContent[static_cast<std::size_t>(it->second / kPositionsPerPool)];
    return content.HasInstanceState(static_cast<std::size_t>(it->second % kPositionsPerPool), IS::Spawned)
               ? SpawnState::Spawned
               : SpawnState::Despawned;
}

SpawnState MrkPrefabPool::GetState(PoolIdentifier id, const eng::GameObject* instance) const {
    if (!instance || !ValidIndex(id)) return SpawnState::Unknown;
    const PoolContent& content = m_poolContent[static_cast<std::size_t>(id.Index)];
    // Searches this pool alone, so a copy of another pool is Unknown here although the overload
    // above would know it.
    for (std::size_t k = 0; k < content.m_instances.size(); ++k)
        if (content.m_instances[k].Get() == instance)
            return content.HasInstanceState(k, IS::Spawned) ? SpawnState::Spawned : SpawnState::Despawned;
    return SpawnState::Unknown;
}

int MrkPrefabPool::InstanceCount(PoolIdentifier id) const {
    // Counts free and spawned copies together.
    return ValidIndex(id) ? static_cast<int>(m_poolContent[static_cast<std::size_t>(id.Index)].m_instances.size()) : 0;
}

int MrkPrefabPool::SpawnedCount(PoolIdentifier id) const {
    if (!ValidIndex(id)) return 0;
    const PoolContent& content = m_poolContent[static_cast<std::size_t>(id.Index)];
    int n = 0;
    for (std::size_t k = 0; k < content.m_instances.size(); ++k)
        if (content.HasInstanceState(k, IS::Spawned)) ++n;
    return n;
}

} // namespace Merolk::PrefabPool::Player
