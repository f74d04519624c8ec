/*
 * Gives each object a fresh id and a life token, and passes destroy requests to the scene manager
 * instead of deleting on the spot.
 */
#include "engine/scene/Object.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<std::uint64_t> g_nextInstanceId{1};
}

Object::Object() : m_life(std::make_shared<const int>(0)), m_instanceId(g_nextInstanceId++) {}

// The token is released after derived destructors have run, so a Ref still resolves during them.
Object::~Object() = default;

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object || object->m_destroyRequested) return;
    Application* app = Application::Current();
    if (!app) {
        Log::Error("Destroy called with no application running");
        return;
    }
    app->Scenes().RequestDestroy(object, delaySeconds);
}

} // namespace eng
