#pragma once
// Lets code attach callbacks to pointer events of an object without writing a component:
//   trigger->AddEntry(EventTriggerType::PointerDown, [](PointerEventData& d) { ... });
// Only event types with an entry are taken, so a trigger with down/up entries on a button
// inside a scroll view does not steal the view's drags.
#include "engine/scene/Component.h"
#include "engine/ui/Event.h"
#include "engine/ui/PointerHandlers.h"

#include <functional>
#include <vector>

namespace eng {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IPointerEventFilter {
public:
    using Callback = std::function<void(PointerEventData&)>;

    // Adds a callback for `type`; returns its token (for RemoveEntry).
    EventToken AddEntry(EventTriggerType type, Callback callback, const void* owner = nullptr);
    bool RemoveEntry(EventTriggerType type, EventToken token);
    void RemoveOwner(const void* owner);
    bool HasEntries(EventTriggerType type) const;

    bool WantsPointerEvent(PointerEventType type) const override;
    void OnPointerDown(PointerEventData& data) override { Fire(EventTriggerType::PointerDown, data); }
    void OnPointerUp(PointerEventData& data) override { Fire(EventTriggerType::PointerUp, data); }
    void OnPointerClick(PointerEventData& data) override { Fire(EventTriggerType::PointerClick, data); }
    void OnBeginDrag(PointerEventData& data) override { Fire(EventTriggerType::BeginDrag, data); }
    void OnDrag(PointerEventData& data) override { Fire(EventTriggerType::Drag, data); }
    void OnEndDrag(PointerEventData& data) override { Fire(EventTriggerType::EndDrag, data); }

    // Finds the object's trigger or adds one.
    static EventTrigger* GetOrAdd(GameObject* object);

private:
    void Fire(EventTriggerType type, PointerEventData& data);
    Event<PointerEventData&>& EntryList(EventTriggerType type) { return m_entries[static_cast<int>(type)]; }
    const Event<PointerEventData&>& EntryList(EventTriggerType type) const { return m_entries[static_cast<int>(type)]; }

    Event<PointerEventData&> m_entries[6];
};

} // namespace eng
