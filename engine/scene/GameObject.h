#pragma once
// A node of the scene tree: name, tag, layer, active flag, parent, ordered children, a
// RectTransform (always its first component) and other components.
//
// Holding references safely
//   A raw GameObject* / Component* stays valid until the end of the frame in which the object is
//   destroyed (Destroy is deferred), so it is fine inside one call. Anything kept longer (a tween's
//   target, a routine's captured object, a field pointing at another object) should be an
//   eng::Ref<T> (engine/scene/Ref.h): it turns empty when the object is deleted. A module that
//   must react at once (kill its tweens, forget a target) adds a listener with
//   SceneManager::AddDestroyListener; it is called for every object and component just before
//   deletion.
//
// Registering a frame system
//   Application::Systems().Add(FramePhase::Tweens, "tweens", [](Application& app) { ... });
//   One frame (Application::Step) runs: Input systems -> Start/Update of components -> Update
//   systems -> Routines -> Tweens -> LateUpdate of components -> LateUpdate systems -> destroy
//   flush -> EndOfFrame systems. A module keeps its per-application state as a service:
//   app.Service<MyManager>() creates MyManager(Application&) once, and its constructor is the
//   place to register the module's systems.
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Scene;
class SceneManager;

class GameObject final : public Object {
public:
    // A new active object under `parent`, or a root of the scene being built / the active scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // A new object under `parent` that fills it (a layer, a holder).
    static GameObject* CreateStretched(std::string name, GameObject* parent);
    // The first active object at `path` ("Root/Child/Leaf") in any loaded scene, or nullptr.
    static GameObject* Find(std::string_view path);

    ~GameObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    GameObject* Parent() const { return m_parent; }
    // Moves this object under `parent` (nullptr: a root of its scene), as the last child.
    // With worldPositionStays the world position, scale and z rotation are kept.
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    GameObject* GetChild(int index) const;
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return m_children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const GameObject* ancestor) const;

    // A descendant by relative path "A/B/C" (inactive ones included), or nullptr.
    GameObject* FindChild(std::string_view path) const;
    // "Root/A/B", for logs and tests.
    std::string Path() const;
    Scene* GetScene() const { return m_scene; }

    RectTransform* Transform() const { return m_transform; }

    // Draw order among roots of all scenes (higher draws later, on top); ties keep tree order.
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object and then its descendants, depth first in sibling order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : m_children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* go = this; go; go = go->m_parent)
            if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    explicit GameObject(std::string name);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : m_children) child->CollectInChildren<T>(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component);
    // Recomputes activeInHierarchy below this object and runs the enable/disable hooks.
    void RefreshActive(bool parentActive);
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<GameObject> DetachFromOwner();

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    int m_sortingOrder = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    GameObject* m_parent = nullptr;
    Scene* m_scene = nullptr;
    RectTransform* m_transform = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

} // namespace eng
