#pragma once
// A loaded scene: a named list of root objects. Scenes are built by code (see SceneManager).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_name; }
    // A new root object in this scene.
    GameObject* CreateRoot(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return m_roots; }
    // An object by path from a root ("Canvas/Panel/Button"); inactive objects included.
    GameObject* Find(std::string_view path) const;
    bool IsUnloading() const { return m_unloading; }

private:
    friend class GameObject;
    friend class SceneManager;
    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_roots;
    bool m_unloading = false;
};

} // namespace eng
