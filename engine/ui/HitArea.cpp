#include "engine/ui/HitArea.h"

#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerRouter.h"

namespace eng {

void HitArea::Awake() {
    if (Application* app = Application::Current()) PointerRouter::Of(*app);
}

bool HitArea::RaycastContains(Vector2 screenPoint) const { return GetTransform()->ContainsWorldPoint(screenPoint); }

} // namespace eng
