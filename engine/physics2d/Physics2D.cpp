#include "engine/physics2d/Physics2D.h"

#include "engine/core/Application.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/scene/GameObject.h"

namespace eng {
namespace {

// An object asked to be destroyed this frame (or under a parent that was) is already gone for
// drop targets, although it is deleted only at the end of the frame.
bool Destroying(const BoxCollider2D* collider) {
    if (collider->IsDestroying()) return true;
    for (const GameObject* go = collider->GetGameObject(); go; go = go->Parent())
        if (go->IsDestroying()) return true;
    return false;
}

template <typename Test>
std::vector<BoxCollider2D*> Query(std::uint32_t layerMask, Test&& test) {
    std::vector<BoxCollider2D*> hits;
    Application* app = Application::Current();
    if (!app) return hits;
    for (BoxCollider2D* collider : app->Scenes().FindObjectsOfType<BoxCollider2D>()) {
        if (!collider->IsActiveAndEnabled() || Destroying(collider)) continue;
        if ((LayerMask::Of(collider->Layer()) & layerMask) == 0) continue;
        if (test(collider->WorldBounds())) hits.push_back(collider);
    }
    return hits;
}

} // namespace

std::vector<BoxCollider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, std::uint32_t layerMask) {
    const Rect box{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    return Query(layerMask, [&](const Rect& bounds) { return bounds.Overlaps(box); });
}

BoxCollider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, std::uint32_t layerMask) {
    auto hits = OverlapBoxAll(center, size, layerMask);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vector2 point, std::uint32_t layerMask) {
    return Query(layerMask, [&](const Rect& bounds) { return bounds.Contains(point); });
}

} // namespace eng
