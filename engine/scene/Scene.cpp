/*
 * Owns the root objects of one scene, creates new ones in it and finds objects by path.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

namespace eng {

Scene::Scene(std::string name) : m_name(std::move(name)) {}

// Roots go newest first, while the scene's other members still exist.
Scene::~Scene() {
    while (!m_roots.empty()) m_roots.pop_back();
}

GameObject* Scene::CreateRoot(std::string name) {
    GameObject* go = GameObject::Create(std::move(name));
    if (go->GetScene() != this) {
        // Created in another scene (the one being built or the active one): move it here.
        auto owned = go->DetachFromOwner();
        // Must follow the detach, which finds the old root list through the object's current
        // scene.
        go->SetSceneRecursive(this);
        m_roots.push_back(std::move(owned));
    }
    return go;
}

GameObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : m_roots) {
        if (root->Name() != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        // A failed search moves on to the next root, so of two roots named "Canvas" the second can
        // still supply "Canvas/Panel".
        if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

} // namespace eng
