#include "engine/ui/Canvas.h"

#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerRouter.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Canvas::ComputeScaleFactor(Vector2 screenPixels, Vector2 referenceResolution, float matchWidthOrHeight) {
    // A degenerate screen or reference (minimised window, bad setting) keeps scale 1 rather than
    // producing infinities that would poison every rect below.
    if (screenPixels.x <= 0 || screenPixels.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screenPixels.x / referenceResolution.x);
    const float logHeight = std::log2(screenPixels.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::SetReferenceResolution(Vector2 reference) {
    if (reference.x > 0 && reference.y > 0) m_reference = reference;
    Apply(m_screen);
}

void Canvas::SetMatchWidthOrHeight(float match) {
    m_match = std::clamp(match, 0.0f, 1.0f);
    Apply(m_screen);
}

void Canvas::Awake() {
    Application* app = Application::Current();
    if (!app) {
        Apply(m_screen);
        return;
    }
    PointerRouter::Of(*app).RegisterCanvas(this); // fitted every frame; any interface wants input
    Apply({static_cast<float>(app->GetScreen().Width()), static_cast<float>(app->GetScreen().Height())});
}

void Canvas::Apply(Vector2 screenPixels) {
    m_screen = screenPixels;
    m_scale = ComputeScaleFactor(screenPixels, m_reference, m_match);
    GameObject* go = GetGameObject();
    // A canvas nested under another object lives in its parent's space; only a root is fitted.
    if (!go || go->Parent()) return;
    RectTransform* rt = go->Transform();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta(screenPixels.x > 0 && screenPixels.y > 0 ? screenPixels / m_scale : m_reference);
    rt->SetLocalScale({m_scale, m_scale, 1.0f});
}

} // namespace eng
