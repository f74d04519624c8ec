/*
 * Turns the loaded scenes into draw calls. Render clears the output, gathers the roots of the
 * scenes that are not unloading and sorts them, then DrawObject walks each tree depth first,
 * deriving every rect and world matrix from the parent's on the way down. Later draws cover
 * earlier ones, so a child lies over its parent.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/core/Application.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace eng {
namespace {

void DrawObject(RenderContext& ctx, GameObject& go, const Matrix4& parentWorld, const Rect* parentRect) {
    if (!go.ActiveSelf()) return;
    RectTransform& t = *go.Transform();
    const Rect rect = t.RectIn(parentRect);
    const Matrix4 world = parentWorld * t.LocalMatrixIn(parentRect, rect);
    ctx.SetWorld(world);

    // At most 8 wrappers and 16 drawables of one object take part; components beyond that are
    // passed over.
    Drawable* wrappers[8];
    int wrapperCount = 0;
    const auto& components = go.Components();
    Drawable* drawables[16];
    int drawableCount = 0;
    for (std::size_t i = 1; i < components.size(); ++i) { // [0] is the RectTransform
        auto* d = dynamic_cast<Drawable*>(components[i].get());
        if (!d || !d->IsEnabled()) continue;
        if (drawableCount < 16) drawables[drawableCount++] = d;
        if (d->WrapsChildren() && wrapperCount < 8) wrappers[wrapperCount++] = d;
    }
    // Groups and masks first, whatever their component order: a canvas group's alpha hides the
    // object's own image too, not only its children (a card hidden while its copy flies).
    for (int i = 0; i < wrapperCount; ++i) {
        wrappers[i]->BeginChildren(ctx);
        // A component can change the context's matrix, so it is set again after each hook.
        ctx.SetWorld(world);
    }
    for (int i = 0; i < drawableCount; ++i) {
        drawables[i]->Draw(ctx);
        ctx.SetWorld(world);
    }
    for (const auto& child : go.Children()) DrawObject(ctx, *child, world, &rect);
    ctx.SetWorld(world);
    // Reverse order, because the alpha and clip stacks must be popped in the opposite order to the
    // pushes.
    for (int i = wrapperCount; i-- > 0;) {
        wrappers[i]->EndChildren(ctx);
        ctx.SetWorld(world);
    }
}

} // namespace

void SceneRenderer::Render(Application& app, Renderer& renderer, Color background) {
    renderer.Clear(background);
    RenderContext ctx(renderer, app.GetScreen().Width(), app.GetScreen().Height());
    std::vector<GameObject*> roots;
    for (const auto& scene : app.Scenes().LoadedScenes()) {
        if (scene->IsUnloading()) continue;
        for (const auto& root : scene->Roots()) roots.push_back(root.get());
    }
    // Stable, so roots with equal sorting order keep their scene and root order and do not swap
    // between frames.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const GameObject* a, const GameObject* b) { return a->SortingOrder() < b->SortingOrder(); });
    const Matrix4 identity;
    for (GameObject* root : roots) DrawObject(ctx, *root, identity, nullptr);
}

} // namespace eng
