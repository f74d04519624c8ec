/*
 * Keeps a process-wide map from path to builder function and creates object hierarchies from it.
 * Instantiate looks up the builder, then runs it between BeginBuild and EndBuild, so the new
 * components get Awake only once the hierarchy is complete.
 */
#include "engine/scene/Templates.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <map>
#include <mutex>

namespace eng {
namespace {
std::mutex g_mutex;
std::map<std::string, Templates::Builder, std::less<>>& Registry() {
    static std::map<std::string, Templates::Builder, std::less<>> registry;
    return registry;
}
} // namespace

void Templates::Register(std::string path, Builder builder) {
    std::lock_guard lock(g_mutex);
    Registry()[std::move(path)] = std::move(builder);
}

bool Templates::Exists(std::string_view path) {
    std::lock_guard lock(g_mutex);
    return Registry().find(path) != Registry().end();
}

std::vector<std::string> Templates::Paths() {
    std::lock_guard lock(g_mutex);
    std::vector<std::string> out;
    for (const auto& [path, builder] : Registry()) out.push_back(path);
    return out;
}

void Templates::Clear() {
    std::lock_guard lock(g_mutex);
    Registry().clear();
}

GameObject* Templates::Instantiate(std::string_view path, GameObject* parent) {
    // Copied so that the lock is free while the builder runs; a builder that instantiates another
    // template would otherwise deadlock.
    Builder builder;
    {
        std::lock_guard lock(g_mutex);
        auto it = Registry().find(path);
        if (it == Registry().end()) {
            Log::Error("No template registered at '{}'", path);
            return nullptr;
        }
        builder = it->second;
    }
    // "Dialogs/Foo" has its last slash at 7, so the name starts at 8 and the root becomes
    // "Foo(Clone)".
    const std::size_t slash = path.rfind('/');
    const std::string_view baseName = slash == std::string_view::npos ? path : path.substr(slash + 1);
    SceneManager& scenes = Application::Get().Scenes();
    scenes.BeginBuild();
    GameObject* root = GameObject::Create(std::string(baseName) + "(Clone)", parent);
    builder(*root);
    // Inside an outer build this only lowers the depth, and Awake waits for the outer one.
    scenes.EndBuild();
    return root;
}

} // namespace eng
