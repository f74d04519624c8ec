/*
 * Turns a pointer position along a rectangle into a value and shows that value with a fill and a
 * handle. Presses and drags go through SetFromPointer to SetValue, which limits the value, updates
 * the visuals and then raises the event.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Slider::NormalizedValue() const { return m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0.0f; }

// Accepts the two ends in either order, and passes the current value through SetValue again to fit
// the new range.
void Slider::SetRange(float min, float max) {
    m_min = std::min(min, max);
    m_max = std::max(min, max);
    SetValue(m_value, false);
}

void Slider::SetValue(float value, bool notify) {
    if (!std::isfinite(value)) return;
    float v = std::clamp(value, m_min, m_max);
    if (m_whole) v = std::round(v);
    const bool changed = v != m_value;
    m_value = v;
    // Runs even for an unchanged value, because a new range can move the fill and handle while the
    // value stays the same.
    UpdateVisuals();
    if (changed && notify) m_onValueChanged.Raise(m_value);
}

void Slider::SetFillRect(RectTransform* fill) {
    m_fill = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    m_handle = handle;
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnBeginDrag(PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    RectTransform* t = GetTransform();
    // Working in local space makes the result independent of the slider's place and scale on
    // screen.
    const Vector3 local = t->InverseTransformPoint(Vector3{screenPoint.x, screenPoint.y, 0});
    const Rect r = t->GetRect();
    if (r.width <= 0) return;
    // Pointers beyond an end count as that end. On a range of 0 to 10 with whole numbers, 0.37
    // along gives 3.7, which SetValue rounds to 4.
    const float along = std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f);
    SetValue(m_min + along * (m_max - m_min));
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (RectTransform* fill = m_fill.Get()) {
        // The anchors carry the value as a fraction of the parent's width, so the fill follows a
        // resized parent without another call.
        fill->SetAnchors({0, 0}, {t, 1});
        fill->SetSizeDelta({0, 0});
        fill->SetAnchoredPosition({0, 0});
    }
    if (RectTransform* handle = m_handle.Get()) {
        handle->SetAnchors({t, 0.5f}, {t, 0.5f});
        handle->SetAnchoredPosition({0, 0});
    }
}

} // namespace eng
