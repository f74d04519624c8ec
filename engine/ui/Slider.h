#pragma once
// A horizontal slider: a press or a drag on it sets the value from where the pointer is along
// its rect, between a minimum and a maximum (optionally whole numbers). The optional fill object
// stretches from the left edge to the value, and the optional handle object stands at the value.
#include "engine/scene/Ref.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

class RectTransform;

class Slider : public Selectable, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    float Value() const { return m_value; }
    // Sets the value, clamped to the range (and rounded when whole numbers); raises
    // onValueChanged when it changes and `notify` is set.
    void SetValue(float value, bool notify = true);
    float MinValue() const { return m_min; }
    float MaxValue() const { return m_max; }
    // The range; the value is clamped into it (without notifying).
    void SetRange(float min, float max);
    void SetWholeNumbers(bool whole) { m_whole = whole; }
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;

    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);

    Event<float>& OnValueChanged() { return m_onValueChanged; }

    void OnPointerDown(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData&) override {}

private:
    void SetFromPointer(Vector2 screenPoint);
    void UpdateVisuals();

    float m_min = 0;
    float m_max = 1;
    float m_value = 0;
    bool m_whole = false;
    Ref<RectTransform> m_fill;
    Ref<RectTransform> m_handle;
    Event<float> m_onValueChanged;
};

} // namespace eng
