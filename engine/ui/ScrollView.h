#pragma once
// A free scroll view for lists (statistics, themes): drag the content, let go and it glides on and
// slows down; past an end it springs back. The component sits on the viewport (give it a
// RectMask and a HitArea or image); `content` is a child, usually with a layout group that fits
// its content. Content smaller than the viewport rests at the top (or left).
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace eng {

class RectTransform;

class ScrollView : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    RectTransform* Content() const { return m_content.Get(); }
    void SetContent(RectTransform* content);
    void SetDirections(bool horizontal, bool vertical) { m_horizontal = horizontal; m_vertical = vertical; }
    // Fraction of the speed kept after one second of gliding (0: stop at once).
    void SetDecelerationRate(float rate) { m_deceleration = rate; }

    // 0..1 along each scrollable axis: x 0 = left end shown, y 1 = top end shown.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    Vector2 Velocity() const { return m_velocity; }
    void StopMovement() { m_velocity = {}; }
    bool IsDragging() const { return m_dragging; }
    // Raised with the normalised position whenever the content moves.
    Event<Vector2>& OnValueChanged() { return m_onValueChanged; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void LateUpdate() override;

private:
    // How far the content must move (in its parent's units) to sit within bounds.
    Vector2 OutOfBounds(Vector2 anchored) const;
    float PixelsToContent(float pixels, bool horizontalAxis) const;
    void MoveTo(Vector2 anchored);

    Ref<RectTransform> m_content;
    bool m_horizontal = false;
    bool m_vertical = true;
    float m_deceleration = 0.135f;
    bool m_dragging = false;
    Vector2 m_dragStartAnchored{};
    Vector2 m_lastAnchored{};
    Vector2 m_velocity{};
    Event<Vector2> m_onValueChanged;
};

} // namespace eng
