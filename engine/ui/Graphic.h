#pragma once
// Base of what an interface draws (Image, Text): a colour, and whether the pointer can hit it.
// The colour drawn is the colour times the alpha of the enclosing canvas groups.
#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/RaycastTarget.h"

namespace eng {

class Graphic : public Component, public RaycastTarget {
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    // Alpha only (fades).
    float GetAlpha() const { return m_color.a; }
    void SetAlpha(float alpha) { m_color.a = alpha; }

    bool IsRaycastTarget() const override { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }
    bool RaycastContains(Vector2 screenPoint) const override;

    // The colour as drawn: with the canvas groups' alpha applied.
    Color DrawColor() const;

protected:
    void Awake() override;

private:
    Color m_color = Color::White();
    bool m_raycastTarget = true;
};

} // namespace eng
