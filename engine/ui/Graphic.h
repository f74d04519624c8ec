#pragma once
// Base of what an interface draws (Image, Text): a colour, and whether the pointer can hit it.
// Canvas groups above apply their alpha while drawing (through the render context).
#include "engine/core/Color.h"
#include "engine/render/Drawable.h"
#include "engine/ui/RaycastTarget.h"

namespace eng {

class Graphic : public Drawable, public RaycastTarget {
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    // Alpha only (fades).
    float GetAlpha() const { return m_color.a; }
    void SetAlpha(float alpha) { m_color.a = alpha; }

    bool IsRaycastTarget() const override { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }

    // The colour with the alpha of the canvas groups above applied (what the eye sees).
    Color EffectiveColor() const;

protected:
    void Awake() override;

private:
    Color m_color = Color::White();
    bool m_raycastTarget = true;
};

} // namespace eng
