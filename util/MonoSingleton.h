#pragma once
// The one access point of the game's single-instance components:
//   UIManager* ui = MonoSingleton<UIManager>::Instance();   (or UIManager::Instance())
// Instance() returns the component already in a loaded scene, or creates it on a new object
// "[Singleton] <full type name>" that survives scene loads. The instance is held as a safe
// reference, so a destroyed instance (or a whole application torn down between test cases)
// counts as none and the next call finds or creates another.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

namespace MonoSingletonDetail {
// "Merolk::Solitaire::Core::GameStates" -> "Merolk.Solitaire.Core.GameStates".
inline std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}
} // namespace MonoSingletonDetail

template <typename T>
class MonoSingleton : public eng::Component {
public:
    static T* Instance() {
        // Recursive: the new component's Awake may itself ask for the instance.
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        if (!m_Instance.Get()) {
            eng::Application* app = eng::Application::Current();
            if (!app) {
                eng::Log::Error("MonoSingleton<{}>::Instance called with no application running",
                                MonoSingletonDetail::FullTypeName(typeid(T)));
                return nullptr;
            }
            // The first one among the loaded scene objects (also when there are several).
            m_Instance = app->Scenes().template FindObjectOfType<T>();
            if (!m_Instance.Get()) {
                // While the application tears every scene down, a listener's OnDestroy may still
                // ask for the hub: it gets a short-lived one (destroyed with the rest) instead of
                // a crash, and the scene list is not touched mid-teardown.
                const auto& scenes = app->Scenes().LoadedScenes();
                const bool tearingDown =
                    !scenes.empty() && std::all_of(scenes.begin(), scenes.end(),
                                                   [](const std::unique_ptr<eng::Scene>& s) { return s->IsUnloading(); });
                eng::GameObject* go =
                    eng::GameObject::Create("[Singleton] " + MonoSingletonDetail::FullTypeName(typeid(T)));
                T* created = go->AddComponent<T>();
                if (!tearingDown) app->Scenes().DontDestroyOnLoad(go);
                m_Instance = created;
            }
        }
        return m_Instance.Get();
    }

    // Forgets the held instance (tests); the next Instance() searches again.
    static void ResetInstance() {
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        m_Instance.Reset();
    }

protected:
    MonoSingleton() = default;

private:
    static inline eng::Ref<T> m_Instance;
    static inline std::recursive_mutex m_Lock;
};
