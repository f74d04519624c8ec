/*
 * Builds and rearranges the tree of game objects, where a parent's child list, or the scene's root
 * list, owns each node through a unique_ptr. Creating or moving a node first settles its owner,
 * scene and active state, and only then runs hooks, because hooks may look at the tree or change
 * it. The active state is cached per node: SetActive and SetParent both end in RefreshActive,
 * which carries a change down the subtree. Sibling order is simply the position in the owning
 * list.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace eng {

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}

// The transform is the first component, so it goes last and Transform() stays usable while the
// others are destroyed.
GameObject::~GameObject() {
    // Components first (newest first), then the children, so nothing points at a dead parent.
    while (!m_components.empty()) m_components.pop_back();
    while (!m_children.empty()) m_children.pop_back();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    SceneManager& scenes = Application::Get().Scenes();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    // Parent, scene and active state must be in place before Attach below, which reads the active
    // state and may run hooks at once.
    if (parent) {
        go->m_parent = parent;
        go->m_scene = parent->m_scene;
        go->m_activeInHierarchy = parent->m_activeInHierarchy;
        parent->m_children.push_back(std::move(owned));
    } else {
        Scene* scene = scenes.SceneForNewRoots();
        go->m_scene = scene;
        go->m_activeInHierarchy = true;
        scene->m_roots.push_back(std::move(owned));
    }
    auto transform = std::make_unique<RectTransform>();
    // Stored before Attach so that a hook calling Transform() already finds it.
    go->m_transform = transform.get();
    go->Attach(std::move(transform));
    return go;
}

GameObject* GameObject::CreateStretched(std::string name, GameObject* parent) {
    GameObject* go = Create(std::move(name), parent);
    go->Transform()->StretchToParent();
    return go;
}

GameObject* GameObject::Find(std::string_view path) { return Application::Get().Scenes().Find(path); }

// The component is given its object, owned and registered before it can wake, so its hooks can use
// all three. On an inactive object it stays asleep until RefreshActive turns the object on.
void GameObject::Attach(std::unique_ptr<Component> component) {
    SceneManager& scenes = Application::Get().Scenes();
    Component* raw = component.get();
    raw->m_gameObject = this;
    m_components.push_back(std::move(component));
    scenes.RegisterComponent(raw);
    if (m_activeInHierarchy) scenes.AwakeAndEnable(raw);
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // Under an inactive parent only the object's own flag changes; the hooks wait until the parent
    // becomes active.
    RefreshActive(m_parent ? m_parent->m_activeInHierarchy : true);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = m_activeSelf && parentActive;
    // An unchanged state ends the walk for the whole subtree, since the children depend only on
    // this value. A child switched off by itself therefore gets no second OnDisable when its
    // parent goes off too.
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    SceneManager* scenes = Application::Current() ? &Application::Current()->Scenes() : nullptr;
    // Index loops: a hook may add components or children.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (now) {
            if (scenes) scenes->AwakeAndEnable(c);
        } else {
            // Routines stop even if the component is disabled, and before OnDisable, so a routine
            // started by that hook is not caught by this call.
            if (c->m_hasRoutines) c->StopAllRoutines();
            if (c->m_enabledCalled) {
                c->m_enabledCalled = false;
                c->OnDisable();
            }
        }
        if (m_activeInHierarchy != now) return; // a hook flipped this object again; that call finished the job
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->RefreshActive(m_activeInHierarchy);
}

// Hands ownership to the caller, who must store the result or the object is deleted. m_parent and
// m_scene keep their old values, so the caller has to update them as well.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& siblings = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    return self;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (auto& child : m_children) child->SetSceneRecursive(scene);
}

// The walk starts at the parent, so an object is not its own child, and a null ancestor gives
// false.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = m_parent; p; p = p->m_parent)
        if (p == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    // Either case would make a cycle: the subtree would own itself and walks up the parents would
    // not end.
    if (parent == this || (parent && parent->IsChildOf(this))) {
        Log::Error("Cannot parent '{}' under itself or its own descendant", Path());
        return;
    }
    // Read before detaching, because these values are worked out through the old parent chain.
    const Vector3 worldPos = m_transform->Position();
    const Vector3 worldScale = m_transform->LossyScale();
    const float worldRotZ = m_transform->WorldRotationZ();

    std::unique_ptr<GameObject> self = DetachFromOwner();
    if (!self) return;
    if (parent) {
        m_parent = parent;
        SetSceneRecursive(parent->m_scene);
        parent->m_children.push_back(std::move(self));
    } else {
        m_parent = nullptr;
        // m_scene is left alone, so the object becomes a root of the scene it was already in.
        m_scene->m_roots.push_back(std::move(self));
    }
    if (worldPositionStays) {
        const Vector3 parentScale = parent ? parent->m_transform->LossyScale() : Vector3::One();
        // World scale 2 under a parent of scale 4 gives local scale 0.5. A zero parent scale
        // cannot be divided out, so the world value is used as the local one.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        m_transform->SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                                    safeDiv(worldScale.z, parentScale.z)});
        Vector3 euler = m_transform->LocalEulerAngles();
        // Only z is converted; the local x and y angles carry over unchanged.
        euler.z = worldRotZ - (parent ? parent->m_transform->WorldRotationZ() : 0.0f);
        m_transform->SetLocalEulerAngles(euler);
        m_transform->SetPosition(worldPos);
    }
    // Comes last so that hooks see the final parent and placement.
    RefreshActive(m_parent ? m_parent->m_activeInHierarchy : true);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return m_children[static_cast<std::size_t>(index)].get();
}

int GameObject::GetSiblingIndex() const {
    const auto& siblings = m_parent ? m_parent->m_children : m_scene->m_roots;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = m_parent ? m_parent->m_children : m_scene->m_roots;
    const int current = GetSiblingIndex();
    if (current < 0) return;
    // Out-of-range values go to the nearest end, so -5 means first and 99 means last.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (index == current) return;
    std::unique_ptr<GameObject> self = std::move(siblings[static_cast<std::size_t>(current)]);
    siblings.erase(siblings.begin() + current);
    // The index counts positions after the removal: moving A from 0 to 2 in A, B, C, D leaves B,
    // C, D, then gives B, C, A, D.
    siblings.insert(siblings.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
    const auto& siblings = m_parent ? m_parent->m_children : m_scene->m_roots;
    SetSiblingIndex(static_cast<int>(siblings.size()) - 1);
}

// Takes one name per step, so "A/B" looks for A here and then B inside it. An empty path returns
// this object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skips empty names, so "A//B" and "/A/B" work like "A/B".
        if (segment.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& child : current->m_children)
            if (child->m_name == segment) {
                // The first child with the name wins; a later namesake is not tried if the rest of
                // the path fails.
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    std::string path = m_name;
    for (const GameObject* p = m_parent; p; p = p->m_parent) path = p->m_name + "/" + path;
    return path;
}

} // namespace eng
