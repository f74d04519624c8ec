#pragma once
// The pointer events a component can receive from the PointerRouter. A component implements the
// interfaces of the events it wants; the router sends each event to the first object, from the
// top-most raycast target up through its parents, that has an enabled component taking it.
#include "engine/ui/PointerEventData.h"

namespace eng {

enum class PointerEventType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// Optional: a component that implements many interfaces but only wants some events (the event
// trigger) says which, so that it does not steal, say, drags from a scroll view above it.
class IPointerEventFilter {
public:
    virtual ~IPointerEventFilter() = default;
    virtual bool WantsPointerEvent(PointerEventType type) const = 0;
};

} // namespace eng
