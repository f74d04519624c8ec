/*
 * Keeps one event list per trigger type, indexed by the enum value. A subscription makes
 * WantsPointerEvent report its type as wanted, and the pointer overrides pass their data through
 * Fire to the matching list. Removing a type's last entry makes it unwanted again.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/scene/GameObject.h"

namespace eng {

EventToken EventTrigger::AddEntry(EventTriggerType type, Callback callback, const void* owner) {
    return EntryList(type).Subscribe(std::move(callback), owner);
}

// Each list numbers its own tokens from 1, so a token identifies an entry only together with its
// type.
bool EventTrigger::RemoveEntry(EventTriggerType type, EventToken token) { return EntryList(type).Unsubscribe(token); }

void EventTrigger::RemoveOwner(const void* owner) {
    for (auto& list : m_entries) list.UnsubscribeOwner(owner);
}

bool EventTrigger::HasEntries(EventTriggerType type) const { return !EntryList(type).Empty(); }

bool EventTrigger::WantsPointerEvent(PointerEventType type) const {
    // The two enumerations list the same events in the same order.
    return HasEntries(static_cast<EventTriggerType>(static_cast<int>(type)));
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& data) { EntryList(type).Raise(data); }

EventTrigger* EventTrigger::GetOrAdd(GameObject* object) {
    if (!object) return nullptr;
    if (auto* t = object->GetComponent<EventTrigger>()) return t;
    return object->AddComponent<EventTrigger>();
}

} // namespace eng
