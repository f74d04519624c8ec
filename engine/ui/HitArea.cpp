/*
 * Looks up the application's PointerRouter when the component wakes, if there is an application.
 */
#include "engine/ui/HitArea.h"

#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerRouter.h"

namespace eng {

void HitArea::Awake() {
    if (Application* app = Application::Current()) PointerRouter::Of(*app);
}

} // namespace eng
