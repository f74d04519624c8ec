#pragma once
// Routes pointer input (mouse and touches alike) to scene objects, once per frame in the Input
// phase, before components update.
//
// Hit testing walks every loaded scene's roots by sorting order (ties keep scene and tree
// order), each tree depth first in sibling order: the draw order. The last raycast target
// under the point wins, i.e. the top-most one drawn. Skipped: inactive objects, disabled
// components, targets with raycasting off, anything below a canvas group that does not block
// raycasts, and anything outside an enclosing RectMask. A hit on an object without handlers
// still stops the event (that is how the full-screen InputBlocker swallows everything).
//
// From the hit object up through its parents, the first object with an enabled component that
// takes the event receives it (all such components on that object, in component order):
//   down   -> the pointer-down handler (or, failing that, the click handler) becomes the press
//   move   -> once the pointer has moved DragThreshold pixels from where it went down, the drag
//             handler gets BeginDrag, then Drag on every move; the press then gets PointerUp and
//             loses its click
//   up     -> PointerUp to the press; PointerClick when the click handler under the pointer is
//             the press and the press never became a drag; EndDrag to the drag handler
// Objects held across frames are safe references: a destroyed press or drag object is skipped.
#include "engine/core/Vector2.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

#include <cstdint>
#include <map>
#include <vector>

namespace eng {

class Application;
class Canvas;
class GameObject;
struct InputEvent;

class PointerRouter {
public:
    explicit PointerRouter(Application& app);
    ~PointerRouter();
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;

    // The router of the application (created with its frame systems on first use).
    static PointerRouter& Of(Application& app);

    // Raycast targets under a screen point, top-most first.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
    GameObject* Raycast(Vector2 screenPoint) const;

    // Pixels a press must travel before it becomes a drag. Defaults to 10 density-independent
    // pixels (10 px at 160 dpi and below).
    float DragThreshold() const;
    void SetDragThreshold(float pixels) { m_dragThreshold = pixels; }

    // Canvases are fitted to the screen at the start of every frame, before hit testing.
    void RegisterCanvas(Canvas* canvas);

    // Feeds one event now (the frame system calls this for each of the frame's input events).
    void Handle(const InputEvent& event);
    // Drops every press in progress (their objects get PointerUp / EndDrag, no click).
    void CancelAll();
    bool IsPointerPressed(int pointerId) const { return m_pointers.count(pointerId) > 0; }
    // Whether the last down event hit any raycast target (false: it fell through to the table
    // beneath the interface, or to nothing).
    bool LastDownHitSomething() const { return m_lastDownHit; }

    // The object that would receive `type`, searching from `object` up through its parents.
    static GameObject* FindHandler(GameObject* object, PointerEventType type);
    // Sends `type` to every enabled component of `object` that takes it. Returns whether any did.
    static bool Execute(GameObject* object, PointerEventType type, PointerEventData& data);

private:
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> press;
        Ref<GameObject> drag;
    };
    void Down(int pointerId, Vector2 position);
    void Move(int pointerId, Vector2 position);
    void Up(int pointerId, Vector2 position);
    void Sync(PointerState& state);

    Application& m_app;
    std::uint64_t m_systemId = 0;
    float m_dragThreshold = -1.0f; // < 0: from the screen's dpi
    std::map<int, PointerState> m_pointers;
    std::vector<Ref<Canvas>> m_canvases;
    bool m_lastDownHit = false;
};

} // namespace eng
