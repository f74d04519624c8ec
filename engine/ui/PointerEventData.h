#pragma once
// What a pointer handler learns about the press it is part of. Positions are screen pixels,
// y up, origin at the lower left (the same space as RectTransform world positions).
#include "engine/core/Vector2.h"

namespace eng {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{};      // where the pointer is now
    Vector2 pressPosition{}; // where it went down
    Vector2 delta{};         // movement since the previous event of this press
    bool dragging = false;
    // Still a candidate for a click: cleared once the press turns into a drag.
    bool eligibleForClick = false;
    GameObject* pointerPress = nullptr;     // the object that took the down event
    GameObject* pointerDrag = nullptr;      // the object that takes the drag events
    GameObject* pointerCurrentRaycast = nullptr; // top-most raycast target under the pointer now
    // A handler may set this to stop the event from reaching handlers further up the tree.
    bool used = false;
};

} // namespace eng
