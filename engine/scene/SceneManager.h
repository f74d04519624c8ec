#pragma once
// The scenes of one application, their objects' life cycle and the per-frame component calls.
// Scene builders are registered by name (process-wide, they are code); loading is per application.
#include "engine/scene/Scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Application;
class Component;
class GameObject;
class Object;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene& scene)>;
    using DestroyListener = std::function<void(Object& object)>;

    explicit SceneManager(Application& app);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);

    // Builds the named scene now. Single: every other scene (except the one kept across loads) is
    // destroyed at the end of the frame and the new one becomes active. Additive keeps the others.
    // Returns nullptr (logged) for an unknown name.
    Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // An empty scene, loaded additively.
    Scene* CreateScene(std::string name);
    // Destroys the scene's objects at the end of the frame; the scene disappears then.
    void UnloadScene(Scene* scene);
    Scene* GetScene(std::string_view name) const;
    Scene* ActiveScene();
    void SetActiveScene(Scene* scene);
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return m_scenes; }
    // Moves a root object into the scene that survives single loads.
    void DontDestroyOnLoad(GameObject* object);
    Scene& PersistentScene();

    // The first active object at a path in any loaded scene (the first segment names a root).
    GameObject* Find(std::string_view path) const;

    // The first active object with the tag, and all of them (tree order).
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;

    // Every live component of type T (active only, unless includeInactive), in creation order.
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : m_components)
            if (auto* t = dynamic_cast<T*>(c); t && Usable(c, includeInactive)) out.push_back(t);
        return out;
    }
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : m_components)
            if (auto* t = dynamic_cast<T*>(c); t && Usable(c, includeInactive)) return t;
        return nullptr;
    }

    std::uint64_t AddDestroyListener(DestroyListener listener);
    void RemoveDestroyListener(std::uint64_t id);

    // --- used by the engine itself -------------------------------------------------------------
    void RequestDestroy(Object* object, float delaySeconds);
    // While a builder runs, Awake/OnEnable wait until the whole hierarchy exists.
    void BeginBuild();
    void EndBuild();
    bool IsBuilding() const { return m_buildDepth > 0; }
    Scene* SceneForNewRoots();
    void RegisterComponent(Component* component);
    void UnregisterComponent(Component* component);
    void AwakeAndEnable(Component* component);
    void RunStartAndUpdate();
    void RunLateUpdate();
    // Deletes what was destroyed this frame (and delayed destroys that are due).
    void FlushDestroyed(float deltaTime);
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    // Destroys every scene at once (application shutdown).
    void UnloadAll();
    std::size_t ComponentCount() const;
    // Work the next frame does whatever else happens: a component still to start, a destroy
    // still to run (a delayed one counts too: it is timed by frames).
    bool HasPendingWork() const;

private:
    struct PendingDestroy {
        Object* object;
        std::weak_ptr<const int> token;
        float remaining;
    };
    static bool Usable(const Component* c, bool includeInactive);
    void DestroyNow(Object* object);
    void DestroyObjectTree(GameObject* object);
    void NotifyDestroyed(Object& object);
    void Compact();

    Application& m_app;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    Scene* m_active = nullptr;
    Scene* m_persistent = nullptr;
    Scene* m_building = nullptr;
    int m_buildDepth = 0;
    std::vector<Component*> m_pendingAwake;
    std::vector<Component*> m_components; // creation order; null slots are compacted between frames
    bool m_needsCompact = false;
    std::vector<PendingDestroy> m_pendingDestroy;
    std::vector<std::pair<std::uint64_t, DestroyListener>> m_destroyListeners;
    std::uint64_t m_nextListenerId = 1;
};

} // namespace eng
