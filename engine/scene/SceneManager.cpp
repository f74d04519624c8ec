/*
 * Owns an application's scenes and carries their components from Awake to destruction. A builder
 * fills a new scene while a depth counter holds back Awake, and the outermost EndBuild releases
 * the queue. Destroy requests are queued and carried out in FlushDestroyed, which then drops
 * emptied unloading scenes and compacts the component list. m_components holds raw pointers; a
 * removed component leaves a null slot until Compact, so the per-frame index loops keep their
 * place when hooks create or remove components. Queued destroys carry a life token that tells
 * whether the object still exists.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace eng {
namespace {
// Guards the builder map only, which all managers in the process share; the member data of a
// manager is not covered by it.
std::mutex g_builderMutex;
// The function-local static is constructed on first use, so Register also works from static
// initialisers elsewhere. std::less<> lets find take a string_view without building a std::string.
std::map<std::string, SceneManager::Builder, std::less<>>& Builders() {
    static std::map<std::string, SceneManager::Builder, std::less<>> builders;
    return builders;
}
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

// Visits an object before its children. The child list is read again by index at each step because
// f may run hooks that add children and reallocate the vector.
template <typename F>
void ForEachInTree(GameObject* go, F&& f) {
    f(go);
    for (std::size_t i = 0; i < go->Children().size(); ++i) ForEachInTree(go->Children()[i].get(), f);
}
} // namespace

SceneManager::SceneManager(Application& app) : m_app(app) {}

// Unloading here, while the members still exist, lets OnDisable, OnDestroy and destroy listeners
// call back into the manager.
SceneManager::~SceneManager() { UnloadAll(); }

void SceneManager::Register(std::string name, Builder builder) {
    std::lock_guard lock(g_builderMutex);
    // A second registration under the same name replaces the first.
    Builders()[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
    std::lock_guard lock(g_builderMutex);
    return Builders().find(name) != Builders().end();
}

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    // The builder is copied out and the lock released before it runs: a builder that registers or
    // loads another scene would otherwise lock the same non-recursive mutex twice.
    Builder builder;
    {
        std::lock_guard lock(g_builderMutex);
        auto it = Builders().find(name);
        if (it == Builders().end()) {
            Log::Error("No scene registered as '{}'", name);
            return nullptr;
        }
        builder = it->second;
    }
    if (mode == LoadSceneMode::Single) {
        // UnloadScene only marks and queues, so m_scenes does not change under this loop. The old
        // scenes stay in the list, marked, until FlushDestroyed.
        for (auto& scene : m_scenes)
            if (scene.get() != m_persistent) UnloadScene(scene.get());
    }
    m_scenes.push_back(std::make_unique<Scene>(std::string(name)));
    Scene* scene = m_scenes.back().get();
    // An additive load becomes active only when there is no usable active scene.
    if (mode == LoadSceneMode::Single || !m_active || m_active->IsUnloading()) m_active = scene;
    // Saved because a builder may itself load a scene; the outer build then goes on adding roots
    // to its own scene. m_building is restored after EndBuild, so roots created by the Awake calls
    // it releases also land in the new scene.
    Scene* previous = m_building;
    m_building = scene;
    BeginBuild();
    builder(*scene);
    EndBuild();
    m_building = previous;
    return scene;
}

Scene* SceneManager::CreateScene(std::string name) {
    m_scenes.push_back(std::make_unique<Scene>(std::move(name)));
    Scene* scene = m_scenes.back().get();
    if (!m_active) m_active = scene;
    return scene;
}

void SceneManager::UnloadScene(Scene* scene) {
    if (!scene || scene->m_unloading) return;
    scene->m_unloading = true;
    // Requests without delay mark the roots at once, so searches skip them, but leave m_roots
    // intact until the flush.
    for (auto& root : scene->m_roots) RequestDestroy(root.get(), 0.0f);
    if (m_active == scene) {
        m_active = nullptr;
        // The loop has no break, so the last remaining scene in the list, the newest, becomes
        // active.
        for (auto& s : m_scenes)
            if (!s->m_unloading && s.get() != m_persistent) m_active = s.get();
    }
}

Scene* SceneManager::GetScene(std::string_view name) const {
    // Skipping unloading scenes matters on a reload: the old scene of the same name is still in
    // the list until the flush.
    for (const auto& s : m_scenes)
        if (s->Name() == name && !s->m_unloading) return s.get();
    return nullptr;
}

Scene* SceneManager::ActiveScene() {
    if (!m_active) {
        for (auto& s : m_scenes)
            if (!s->m_unloading && s.get() != m_persistent) m_active = s.get();
    }
    // Callers always get a scene: with none left but the persistent one, an empty one is made.
    if (!m_active) m_active = CreateScene("Main");
    return m_active;
}

void SceneManager::SetActiveScene(Scene* scene) {
    if (scene && !scene->m_unloading) m_active = scene;
}

Scene& SceneManager::PersistentScene() {
    if (!m_persistent) {
        // m_active is left alone, and the automatic choices of an active scene pass over this one.
        m_scenes.push_back(std::make_unique<Scene>(kPersistentSceneName));
        m_persistent = m_scenes.back().get();
    }
    return *m_persistent;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only roots are owned by a scene's m_roots, so a child is made a root before its ownership
    // can move.
    if (object->Parent()) {
        Log::Warning("DontDestroyOnLoad works on root objects only; moving '{}' to the root", object->Path());
        object->SetParent(nullptr, true);
    }
    Scene& persistent = PersistentScene();
    if (object->GetScene() == &persistent) return;
    // Ownership passes from the old owner through this local to the persistent scene; the object
    // itself stays at the same address.
    auto owned = object->DetachFromOwner();
    if (!owned) return;
    object->SetSceneRecursive(&persistent);
    persistent.m_roots.push_back(std::move(owned));
}

Scene* SceneManager::SceneForNewRoots() {
    // During a build new roots belong to the scene being built, even if an additive load left
    // another scene active.
    if (m_building) return m_building;
    return ActiveScene();
}

GameObject* SceneManager::Find(std::string_view path) const {
    const bool anchored = !path.empty() && path.front() == '/';
    if (anchored) path.remove_prefix(1);
    std::vector<std::string_view> segments;
    // Splits at slashes and drops empty segments, so "a//b/" gives "a" and "b".
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start) segments.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (segments.empty()) return nullptr;
    // The path may start at a root ("Canvas/Panel") or anywhere below one ("Panel/Button").
    auto matches = [&](const GameObject* go) {
        const GameObject* current = go;
        // Compares from the last segment upwards. For Canvas/Panel/Button, "Panel/Button" matches
        // and leaves current at Canvas; "/Panel/Button" fails because an anchored path must end
        // above a root, at null.
        for (std::size_t i = segments.size(); i-- > 0;) {
            if (!current || current->Name() != segments[i]) return false;
            current = current->Parent();
        }
        return !anchored || current == nullptr;
    };
    GameObject* found = nullptr;
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        // An inactive or dying object hides its whole subtree. The walk is depth first, parents
        // before children, and stops at the first match.
        if (found || !go->ActiveInHierarchy() || go->IsDestroying()) return;
        if (matches(go)) {
            found = go;
            return;
        }
        for (const auto& child : go->Children()) walk(child.get());
    };
    for (const auto& scene : m_scenes) {
        if (scene->m_unloading) continue;
        for (const auto& root : scene->m_roots) walk(root.get());
        if (found) break;
    }
    return found;
}

std::vector<GameObject*> SceneManager::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        if (!go->ActiveInHierarchy() || go->IsDestroying()) return;
        // A match does not end the descent; tagged children of a tagged object are collected too.
        if (go->CompareTag(tag)) out.push_back(go);
        for (const auto& child : go->Children()) walk(child.get());
    };
    for (const auto& scene : m_scenes) {
        if (scene->m_unloading) continue;
        for (const auto& root : scene->m_roots) walk(root.get());
    }
    return out;
}

GameObject* SceneManager::FindWithTag(std::string_view tag) const {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::uint64_t SceneManager::AddDestroyListener(DestroyListener listener) {
    // Ids count up from 1 and are not reused on removal, so an old id cannot remove a later
    // listener.
    m_destroyListeners.emplace_back(m_nextListenerId, std::move(listener));
    return m_nextListenerId++;
}

void SceneManager::RemoveDestroyListener(std::uint64_t id) {
    // The entry is emptied rather than erased, so a listener can remove itself or others during
    // NotifyDestroyed without shifting the indexes.
    for (auto& [key, fn] : m_destroyListeners)
        if (key == id) fn = nullptr;
}

void SceneManager::NotifyDestroyed(Object& object) {
    for (std::size_t i = 0; i < m_destroyListeners.size(); ++i) {
        // Called through a copy: the listener may add another, reallocating the vector, or clear
        // its own entry while it is still running.
        DestroyListener fn = m_destroyListeners[i].second;
        if (fn) fn(object);
    }
}

void SceneManager::RequestDestroy(Object* object, float delaySeconds) {
    if (!object || object->m_destroyRequested) return;
    // An immediate request marks the object now, so updates and searches skip it before the flush;
    // a delayed one stays in normal use until due. Written as a negation so that a NaN delay
    // counts as immediate.
    if (!(delaySeconds > 0.0f)) object->m_destroyRequested = true;
    // An object can be queued twice, say delayed and then immediate. The token lets the flush drop
    // the leftover entry once the object is gone.
    m_pendingDestroy.push_back({object, object->LifeToken(), delaySeconds > 0.0f ? delaySeconds : 0.0f});
}

// Calls must pair with EndBuild. A template instantiated inside a scene builder takes the depth
// from 1 to 2 and back to 1, so its Awake calls wait for the whole scene.
void SceneManager::BeginBuild() { ++m_buildDepth; }

void SceneManager::EndBuild() {
    if (m_buildDepth <= 0) return;
    if (--m_buildDepth > 0) return;
    std::vector<Component*> pending;
    // Swapped out first, since an Awake below may start a build of its own that fills and drains
    // m_pendingAwake.
    pending.swap(m_pendingAwake);
    std::vector<std::weak_ptr<const int>> tokens;
    tokens.reserve(pending.size());
    // Tokens are taken before any hook runs; if one Awake leads to the deletion of a later
    // component, its pointer is not touched.
    for (Component* c : pending) tokens.push_back(c->LifeToken());
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (tokens[i].expired()) continue;
        Component* c = pending[i];
        // Components on inactive objects leave the queue without Awake.
        if (c->m_gameObject && c->m_gameObject->ActiveInHierarchy()) AwakeAndEnable(c);
    }
}

void SceneManager::RegisterComponent(Component* component) {
    component->m_registry = this;
    component->m_registryIndex = m_components.size();
    m_components.push_back(component);
}

void SceneManager::UnregisterComponent(Component* component) {
    const std::size_t i = component->m_registryIndex;
    // The stored index makes removal constant time. The slot is nulled, not erased, because a loop
    // over m_components may be running.
    if (i < m_components.size() && m_components[i] == component) {
        m_components[i] = nullptr;
        m_needsCompact = true;
    }
    component->m_registry = nullptr;
}

void SceneManager::AwakeAndEnable(Component* c) {
    // During a build the call is only queued; EndBuild makes it again at depth zero.
    if (m_buildDepth > 0) {
        m_pendingAwake.push_back(c);
        return;
    }
    if (c->m_destroyRequested) return;
    if (!c->m_awoken) {
        // Set before the hook so that a nested call from Awake does not run it twice. Awake runs
        // even when the component is disabled.
        c->m_awoken = true;
        c->Awake();
    }
    // Checked after Awake, which may have disabled the component, deactivated its object or
    // requested its destruction.
    if (c->m_enabled && !c->m_enabledCalled && c->m_gameObject && c->m_gameObject->ActiveInHierarchy() &&
        !c->m_destroyRequested) {
        c->m_enabledCalled = true;
        c->OnEnable();
    }
}

namespace {
// Marked for destruction itself or through its object.
bool Doomed(const Component* c) { return c->IsDestroying() || (c->GetGameObject() && c->GetGameObject()->IsDestroying()); }
} // namespace

bool SceneManager::Usable(const Component* c, bool includeInactive) {
    if (!c || Doomed(c)) return false;
    return includeInactive || c->IsActiveAndEnabled();
}

void SceneManager::RunStartAndUpdate() {
    // Components created during this pass lie beyond count and wait for the next frame. The list
    // may grow meanwhile but must not shrink, so Compact must not run inside the loop.
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_components[i];
        if (c && !c->m_started && c->m_enabledCalled && !Doomed(c)) {
            c->m_started = true;
            c->Start();
        }
    }
    // A second pass, so that every Start due this frame comes before the first Update.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_components[i];
        if (c && c->m_started && c->m_enabledCalled && !Doomed(c)) c->Update();
    }
}

bool SceneManager::HasPendingWork() const {
    if (!m_pendingDestroy.empty() || !m_pendingAwake.empty()) return true;
    // Same condition as the Start pass in RunStartAndUpdate; change both together.
    return std::any_of(m_components.begin(), m_components.end(),
                       [](const Component* c) { return c && !c->m_started && c->m_enabledCalled && !Doomed(c); });
}

void SceneManager::RunLateUpdate() {
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_components[i];
        // A component created during Update is within count here, but m_started keeps it out until
        // its Start has run.
        if (c && c->m_started && c->m_enabledCalled && !Doomed(c)) c->LateUpdate();
    }
}

void SceneManager::BroadcastPause(bool paused) {
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_components[i];
        // Tests m_awoken rather than m_enabledCalled, so disabled components on active objects are
        // told as well.
        if (c && c->m_awoken && !c->m_destroyRequested && c->m_gameObject->ActiveInHierarchy()) c->OnApplicationPause(paused);
    }
}

void SceneManager::BroadcastQuit() {
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_components[i];
        // Unlike the pause broadcast, this also reaches awoken components on inactive objects.
        if (c && c->m_awoken && !c->m_destroyRequested) c->OnApplicationQuit();
    }
}

void SceneManager::DestroyObjectTree(GameObject* root) {
    // The whole tree is marked before any hook runs, so AwakeAndEnable and further destroy
    // requests ignore its members.
    ForEachInTree(root, [](GameObject* go) {
        go->m_destroyRequested = true;
        for (auto& c : go->m_components) c->m_destroyRequested = true;
    });
    // Disable, then destroy, parents before children; a hook may not resurrect the tree.
    ForEachInTree(root, [](GameObject* go) {
        for (std::size_t i = 0; i < go->m_components.size(); ++i) {
            Component* c = go->m_components[i].get();
            if (c->m_hasRoutines) c->StopAllRoutines();
            if (c->m_enabledCalled) {
                c->m_enabledCalled = false;
                c->OnDisable();
            }
        }
    });
    // OnDestroy starts only after the whole tree is disabled, and nothing is freed yet, so hooks
    // can still reach parents, children and siblings. Components that never had Awake get no
    // OnDestroy.
    ForEachInTree(root, [](GameObject* go) {
        for (std::size_t i = 0; i < go->m_components.size(); ++i) {
            Component* c = go->m_components[i].get();
            if (c->m_awoken) c->OnDestroy();
        }
    });
    // Listeners hear of every component, awoken or not, and of each object after its components,
    // while all are still in memory.
    ForEachInTree(root, [this](GameObject* go) {
        for (std::size_t i = 0; i < go->m_components.size(); ++i) NotifyDestroyed(*go->m_components[i]);
        NotifyDestroyed(*go);
    });
    // Taking ownership removes the root from its parent or scene first; the reset then frees the
    // tree.
    std::unique_ptr<GameObject> owned = root->DetachFromOwner();
    owned.reset();
}

void SceneManager::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectTree(go);
        return;
    }
    auto* c = dynamic_cast<Component*>(object);
    if (!c || !c->m_gameObject) return;
    if (dynamic_cast<RectTransform*>(c)) {
        Log::Error("A RectTransform cannot be destroyed on its own ('{}')", c->m_gameObject->Path());
        // Takes back the mark set by the request; otherwise the refused transform would count as
        // dying for good.
        c->m_destroyRequested = false;
        return;
    }
    c->m_destroyRequested = true;
    if (c->m_hasRoutines) c->StopAllRoutines();
    if (c->m_enabledCalled) {
        c->m_enabledCalled = false;
        c->OnDisable();
    }
    if (c->m_awoken) c->OnDestroy();
    NotifyDestroyed(*c);
    auto& list = c->m_gameObject->m_components;
    // Looked up only after the hooks, which may have changed the list. Erasing frees the
    // component, so c must not be used afterwards.
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void SceneManager::FlushDestroyed(float deltaTime) {
    // Time is taken off once per flush, outside the rounds. A delay of 0.5 with frames of 0.2
    // leaves 0.3, 0.1, then -0.1, so the third flush destroys the object.
    for (PendingDestroy& p : m_pendingDestroy)
        if (p.remaining > 0.0f) p.remaining -= deltaTime;
    // OnDestroy may destroy more; those go in the same flush (bounded, in case of a loop).
    for (int round = 0; round < 16; ++round) {
        // Due entries are moved out first because DestroyNow can append to m_pendingDestroy and
        // invalidate its iterators. Whatever is still queued after the last round waits for the
        // next flush.
        std::vector<PendingDestroy> due;
        for (auto it = m_pendingDestroy.begin(); it != m_pendingDestroy.end();) {
            if (it->token.expired()) {
                it = m_pendingDestroy.erase(it);
            } else if (it->remaining <= 0.0f) {
                due.push_back(*it);
                it = m_pendingDestroy.erase(it);
            } else {
                ++it;
            }
        }
        if (due.empty()) break;
        for (PendingDestroy& p : due) {
            if (p.token.expired()) continue; // went with an ancestor destroyed just before
            // Needed for delayed requests, which were queued without the mark.
            p.object->m_destroyRequested = true;
            DestroyNow(p.object);
        }
    }
    // A scene goes only when it is unloading and has no roots left; an empty loaded scene stays.
    // Pointers to it are cleared before it is freed.
    std::erase_if(m_scenes, [this](const std::unique_ptr<Scene>& s) {
        const bool gone = s->m_unloading && s->m_roots.empty();
        if (gone && m_active == s.get()) m_active = nullptr;
        if (gone && m_persistent == s.get()) m_persistent = nullptr;
        return gone;
    });
    Compact();
}

// Closes the gaps in place and keeps creation order: [A, null, B] becomes [A, B] and B's index
// goes from 2 to 1. out never passes i, so no unread slot is overwritten.
void SceneManager::Compact() {
    if (!m_needsCompact) return;
    m_needsCompact = false;
    std::size_t out = 0;
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        if (!m_components[i]) continue;
        m_components[i]->m_registryIndex = out;
        m_components[out++] = m_components[i];
    }
    m_components.resize(out);
}

void SceneManager::UnloadAll() {
    // Destroys directly instead of queuing. m_roots is read again after each tree, so roots that
    // OnDestroy adds to the scene are destroyed too; the round limit ends a cycle of hooks that
    // keep creating objects.
    for (int round = 0; round < 8 && !m_scenes.empty(); ++round) {
        for (auto& scene : m_scenes) {
            scene->m_unloading = true;
            while (!scene->m_roots.empty()) DestroyObjectTree(scene->m_roots.back().get());
        }
        m_pendingDestroy.clear();
        std::erase_if(m_scenes, [](const std::unique_ptr<Scene>& s) { return s->m_roots.empty(); });
    }
    m_scenes.clear();
    m_active = nullptr;
    m_persistent = nullptr;
    m_building = nullptr;
    m_pendingAwake.clear();
    Compact();
}

std::size_t SceneManager::ComponentCount() const {
    // The vector's size would also count slots nulled since the last Compact.
    return static_cast<std::size_t>(std::count_if(m_components.begin(), m_components.end(), [](Component* c) { return c != nullptr; }));
}

} // namespace eng
