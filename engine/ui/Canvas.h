#pragma once
// The root of an interface: it scales a layout designed for a reference resolution to the
// screen. The scale blends matching the width and matching the height:
//   scale = 2 ^ lerp(log2(screen.w / ref.w), log2(screen.h / ref.h), match)
// so match 0 fits the width, 1 fits the height, and values between balance the two in the
// logarithmic sense (a screen twice as wide and half as tall stays at scale 1 with match 0.5).
// The canvas object's rect then covers the whole screen in reference units: its size is
// screen / scale and its local scale is `scale`, with the lower-left corner at the origin.
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"

namespace eng {

class Canvas : public Component {
public:
    static constexpr Vector2 kDefaultReference{1080.0f, 1920.0f};

    static float ComputeScaleFactor(Vector2 screenPixels, Vector2 referenceResolution, float matchWidthOrHeight);

    Vector2 ReferenceResolution() const { return m_reference; }
    void SetReferenceResolution(Vector2 reference);
    float MatchWidthOrHeight() const { return m_match; }
    // 0 = match width, 1 = match height; clamped to [0, 1]. May change at run time.
    void SetMatchWidthOrHeight(float match);

    // Fits the canvas to a screen of this many pixels (the UI system calls it every frame with the
    // real screen; tests call it directly).
    void Apply(Vector2 screenPixels);
    float ScaleFactor() const { return m_scale; }
    Vector2 ScreenPixels() const { return m_screen; }
    // Screen pixels -> canvas units and back (for code that places things by touch position).
    Vector2 ScreenToCanvas(Vector2 screenPoint) const { return screenPoint / m_scale; }
    Vector2 CanvasToScreen(Vector2 canvasPoint) const { return canvasPoint * m_scale; }

protected:
    void Awake() override;

private:
    Vector2 m_reference = kDefaultReference;
    float m_match = 0.0f;
    float m_scale = 1.0f;
    Vector2 m_screen = kDefaultReference;
};

} // namespace eng
