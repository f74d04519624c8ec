#include "engine/ui/PointerRouter.h"

#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RaycastTarget.h"
#include "engine/ui/RectMask.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>

namespace eng {

namespace {

template <typename I>
bool Takes(Component* c, PointerEventType type) {
    if (!c->IsActiveAndEnabled() || c->IsDestroying()) return false;
    if (!dynamic_cast<I*>(c)) return false;
    if (auto* filter = dynamic_cast<IPointerEventFilter*>(c)) return filter->WantsPointerEvent(type);
    return true;
}

bool TakesEvent(Component* c, PointerEventType type) {
    switch (type) {
    case PointerEventType::PointerDown: return Takes<IPointerDownHandler>(c, type);
    case PointerEventType::PointerUp: return Takes<IPointerUpHandler>(c, type);
    case PointerEventType::PointerClick: return Takes<IPointerClickHandler>(c, type);
    case PointerEventType::BeginDrag: return Takes<IBeginDragHandler>(c, type);
    case PointerEventType::Drag: return Takes<IDragHandler>(c, type);
    case PointerEventType::EndDrag: return Takes<IEndDragHandler>(c, type);
    }
    return false;
}

void Deliver(Component* c, PointerEventType type, PointerEventData& data) {
    switch (type) {
    case PointerEventType::PointerDown: dynamic_cast<IPointerDownHandler*>(c)->OnPointerDown(data); break;
    case PointerEventType::PointerUp: dynamic_cast<IPointerUpHandler*>(c)->OnPointerUp(data); break;
    case PointerEventType::PointerClick: dynamic_cast<IPointerClickHandler*>(c)->OnPointerClick(data); break;
    case PointerEventType::BeginDrag: dynamic_cast<IBeginDragHandler*>(c)->OnBeginDrag(data); break;
    case PointerEventType::Drag: dynamic_cast<IDragHandler*>(c)->OnDrag(data); break;
    case PointerEventType::EndDrag: dynamic_cast<IEndDragHandler*>(c)->OnEndDrag(data); break;
    }
}

// The screen point in an object's local plane (z = 0): solves world = M * (u, v, 0) for u, v, so a
// card turned about the vertical axis is hit where it is drawn. nullopt when seen edge-on.
std::optional<Vector2> ToLocalPlane(const Matrix4& world, Vector2 point) {
    const float a = world.At(0, 0), b = world.At(0, 1), c = world.At(1, 0), d = world.At(1, 1);
    const float det = a * d - b * c;
    // Relative to the matrix's size, so an edge-on card (cos 90 is not quite 0 in floats) is no target.
    const float size = std::abs(a) + std::abs(b) + std::abs(c) + std::abs(d);
    if (std::abs(det) <= 1e-5f * size * size) return std::nullopt;
    const float x = point.x - world.m[12], y = point.y - world.m[13];
    return Vector2{(d * x - b * y) / det, (a * y - c * x) / det};
}

// What a component's class is to hit testing. A cross-cast to RaycastTarget is slow and most
// components (transforms, behaviours) are neither targets nor masks, so the answer is kept per
// class: facts about types, not state of any world.
struct ComponentKind {
    const std::type_info* type;
    bool target;
    bool mask;
};

const ComponentKind& KindOf(const Component& c) {
    static std::vector<ComponentKind> kinds;
    const std::type_info& type = typeid(c);
    for (const ComponentKind& k : kinds)
        if (k.type == &type || *k.type == type) return k;
    kinds.push_back({&type, dynamic_cast<const RaycastTarget*>(&c) != nullptr, dynamic_cast<const RectMask*>(&c) != nullptr});
    return kinds.back();
}

bool IsHitCandidate(const GameObject* go, std::optional<Vector2> local, const Rect& rect) {
    for (const auto& c : go->Components()) {
        if (!KindOf(*c).target) continue;
        auto* target = dynamic_cast<RaycastTarget*>(c.get());
        if (!target || !c->IsActiveAndEnabled() || c->IsDestroying() || !target->IsRaycastTarget()) continue;
        if (target->RaycastContains(local.value_or(Vector2{1e30f, 1e30f}), rect)) return true;
    }
    return false;
}

// Walks one tree in draw order with the world matrix and rect carried down (as the renderer
// does), so each object costs one matrix product instead of a walk up to its root.
void Walk(GameObject* go, Vector2 point, const Matrix4& parentWorld, const Rect* parentRect,
          std::vector<GameObject*>& hits) {
    if (!go->ActiveInHierarchy() || go->IsDestroying()) return;
    const RectTransform& t = *go->Transform();
    const Rect rect = t.RectIn(parentRect);
    const Matrix4 world = parentWorld * t.LocalMatrixIn(parentRect, rect);
    std::optional<Vector2> local;
    bool localKnown = false;
    auto localPoint = [&] {
        if (!localKnown) {
            local = ToLocalPlane(world, point);
            localKnown = true;
        }
        return local;
    };
    // A mask clips its whole subtree for input as for drawing.
    bool hasTarget = false;
    for (const auto& c : go->Components()) {
        const ComponentKind& kind = KindOf(*c);
        hasTarget = hasTarget || kind.target;
        if (kind.mask && c->IsEnabled()) {
            const std::optional<Vector2> p = localPoint();
            if (!p || !rect.Contains(*p)) return;
        }
    }
    if (hasTarget && IsHitCandidate(go, localPoint(), rect) && CanvasGroup::EffectiveBlocksRaycasts(go))
        hits.push_back(go);
    for (const auto& child : go->Children()) Walk(child.get(), point, world, &rect, hits);
}

} // namespace

PointerRouter::PointerRouter(Application& app) : m_app(app) {
    m_systemId = app.Systems().Add(FramePhase::Input, "ui.pointer", [this](Application& a) {
        // Canvases first, so every rect matches this frame's screen before hit testing.
        const Vector2 screen{static_cast<float>(a.GetScreen().Width()), static_cast<float>(a.GetScreen().Height())};
        std::erase_if(m_canvases, [](const Ref<Canvas>& c) { return !c; });
        for (const Ref<Canvas>& canvas : m_canvases) canvas->Apply(screen);
        // Copy: a handler may push input of its own (tests do), which must wait for the next frame.
        const std::vector<InputEvent> events = a.GetInput().FrameEvents();
        for (const InputEvent& e : events) Handle(e);
    });
}

PointerRouter::~PointerRouter() { m_app.Systems().Remove(m_systemId); }

void PointerRouter::RegisterCanvas(Canvas* canvas) {
    for (const Ref<Canvas>& c : m_canvases)
        if (c.Get() == canvas) return;
    m_canvases.emplace_back(canvas);
}

PointerRouter& PointerRouter::Of(Application& app) { return app.Service<PointerRouter>(); }

float PointerRouter::DragThreshold() const {
    if (m_dragThreshold >= 0.0f) return m_dragThreshold;
    return 10.0f * std::max(1.0f, m_app.GetScreen().Dpi() / 160.0f);
}

std::vector<GameObject*> PointerRouter::RaycastAll(Vector2 screenPoint) const {
    struct RootRef {
        GameObject* root;
        int order;
    };
    std::vector<RootRef> roots;
    for (const auto& scene : m_app.Scenes().LoadedScenes()) {
        if (scene->IsUnloading()) continue;
        for (const auto& root : scene->Roots()) roots.push_back({root.get(), root->SortingOrder()});
    }
    std::stable_sort(roots.begin(), roots.end(), [](const RootRef& a, const RootRef& b) { return a.order < b.order; });
    std::vector<GameObject*> hits;
    const Matrix4 identity;
    for (const RootRef& r : roots) Walk(r.root, screenPoint, identity, nullptr, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* PointerRouter::Raycast(Vector2 screenPoint) const {
    const std::vector<GameObject*> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

GameObject* PointerRouter::FindHandler(GameObject* object, PointerEventType type) {
    for (GameObject* go = object; go; go = go->Parent()) {
        if (go->IsDestroying()) continue;
        for (const auto& c : go->Components())
            if (TakesEvent(c.get(), type)) return go;
    }
    return nullptr;
}

bool PointerRouter::Execute(GameObject* object, PointerEventType type, PointerEventData& data) {
    if (!object || object->IsDestroying()) return false;
    // Snapshot: a handler may add components to the object.
    std::vector<Component*> components;
    for (const auto& c : object->Components()) components.push_back(c.get());
    bool any = false;
    for (Component* c : components) {
        if (!TakesEvent(c, type)) continue;
        Deliver(c, type, data);
        any = true;
    }
    return any;
}

void PointerRouter::Handle(const InputEvent& event) {
    switch (event.type) {
    case InputEventType::PointerDown: Down(event.pointerId, event.position); break;
    case InputEventType::PointerMove: Move(event.pointerId, event.position); break;
    case InputEventType::PointerUp: Up(event.pointerId, event.position); break;
    // Sent to the background mid-press, the release never comes: end the presses now.
    case InputEventType::Pause: CancelAll(); break;
    default: break;
    }
}

void PointerRouter::Sync(PointerState& state) {
    state.data.pointerPress = state.press.Get();
    state.data.pointerDrag = state.drag.Get();
    state.data.used = false;
}

void PointerRouter::Down(int pointerId, Vector2 position) {
    // A down without the previous up (a lost event): finish the old press first.
    if (m_pointers.count(pointerId)) Up(pointerId, m_pointers[pointerId].data.position);
    PointerState& state = m_pointers[pointerId];
    state.data = PointerEventData{};
    state.data.pointerId = pointerId;
    state.data.position = position;
    state.data.pressPosition = position;
    state.data.eligibleForClick = true;
    GameObject* hit = Raycast(position);
    m_lastDownHit = hit != nullptr;
    state.data.pointerCurrentRaycast = hit;
    GameObject* press = FindHandler(hit, PointerEventType::PointerDown);
    if (!press) press = FindHandler(hit, PointerEventType::PointerClick);
    state.press = press;
    state.drag = FindHandler(hit, PointerEventType::Drag);
    if (!state.drag) state.drag = FindHandler(hit, PointerEventType::BeginDrag);
    Sync(state);
    if (press) Execute(press, PointerEventType::PointerDown, state.data);
}

void PointerRouter::Move(int pointerId, Vector2 position) {
    auto it = m_pointers.find(pointerId);
    if (it == m_pointers.end()) return; // hover: nothing listens to it
    PointerState& state = it->second;
    state.data.delta = position - state.data.position;
    state.data.position = position;
    state.data.pointerCurrentRaycast = Raycast(position);
    Sync(state);
    GameObject* drag = state.drag.Get();
    if (!drag) return;
    if (!state.data.dragging) {
        if (Vector2::Distance(position, state.data.pressPosition) < DragThreshold()) return;
        state.data.dragging = true;
        Execute(drag, PointerEventType::BeginDrag, state.data);
        // The press turned into a drag: it is no longer a tap.
        state.data.eligibleForClick = false;
        if (GameObject* press = state.press.Get(); press && press != drag) {
            Sync(state);
            Execute(press, PointerEventType::PointerUp, state.data);
            state.press.Reset();
        }
        // The first drag event carries the whole movement since the press.
        state.data.delta = position - state.data.pressPosition;
    }
    if (GameObject* d = state.drag.Get()) {
        Sync(state);
        Execute(d, PointerEventType::Drag, state.data);
    }
}

void PointerRouter::Up(int pointerId, Vector2 position) {
    auto it = m_pointers.find(pointerId);
    if (it == m_pointers.end()) return;
    // Work on a copy: a handler may press again (tests feed events from handlers).
    PointerState state = it->second;
    m_pointers.erase(it);
    if (position != state.data.position) {
        // The release point counts as the last move (a fast flick can go down and up in one frame).
        state.data.delta = position - state.data.position;
        state.data.position = position;
    }
    GameObject* hit = Raycast(position);
    state.data.pointerCurrentRaycast = hit;
    Sync(state);
    if (GameObject* press = state.press.Get()) {
        Execute(press, PointerEventType::PointerUp, state.data);
        Sync(state);
        if (state.data.eligibleForClick && FindHandler(hit, PointerEventType::PointerClick) == press)
            Execute(press, PointerEventType::PointerClick, state.data);
    }
    if (state.data.dragging) {
        if (GameObject* drag = state.drag.Get()) {
            Sync(state);
            Execute(drag, PointerEventType::EndDrag, state.data);
        }
    }
}

void PointerRouter::CancelAll() {
    std::map<int, PointerState> pointers;
    pointers.swap(m_pointers);
    for (auto& [id, state] : pointers) {
        state.data.eligibleForClick = false;
        Sync(state);
        if (GameObject* press = state.press.Get()) Execute(press, PointerEventType::PointerUp, state.data);
        if (state.data.dragging)
            if (GameObject* drag = state.drag.Get()) Execute(drag, PointerEventType::EndDrag, state.data);
    }
}

} // namespace eng
