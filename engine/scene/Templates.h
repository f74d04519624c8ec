#pragma once
// Templates (prefabs) are builder functions registered under a path such as "Dialogs/Foo".
// Instantiate creates a root object named after the last path segment plus "(Clone)", lets the
// builder fill it (components, children, field values), and only then runs Awake/OnEnable over
// the whole new hierarchy, so Awake can look up children as it would on a loaded prefab.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

class Templates {
public:
    using Builder = std::function<void(GameObject& root)>;

    // Registers (or replaces) the template at `path`.
    static void Register(std::string path, Builder builder);
    static bool Exists(std::string_view path);
    static std::vector<std::string> Paths();
    static void Clear();

    // A new instance under `parent` (nullptr: a root of the active scene), or nullptr (logged)
    // when no template is registered at `path`.
    static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);
};

} // namespace eng
