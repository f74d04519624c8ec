/*
 * Looks up the application's PointerRouter when a graphic wakes, and multiplies the canvas groups'
 * alpha into a copy of its colour.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerRouter.h"

namespace eng {

void Graphic::Awake() {
    if (Application* app = Application::Current()) PointerRouter::Of(*app);
}

Color Graphic::EffectiveColor() const {
    Color c = m_color;
    c.a *= CanvasGroup::EffectiveAlpha(GetGameObject());
    return c;
}

} // namespace eng
