#pragma once
// Group settings for an object and everything below it: a shared alpha (multiplied down the
// tree), whether controls below can be used, and whether the pointer can hit anything below.
// A group with ignoreParentGroups stops the walk up the tree.
#include "engine/render/Drawable.h"

namespace eng {

class GameObject;

class CanvasGroup : public Drawable {
public:
    // Drawing: the group's alpha multiplies everything drawn on its object and below.
    void Draw(RenderContext&) override {}
    void BeginChildren(RenderContext& context) override;
    void EndChildren(RenderContext& context) override;
    bool WrapsChildren() const override { return true; }

    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_blocksRaycasts = blocks; }
    bool IgnoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { m_ignoreParentGroups = ignore; }

    // The combined effect of the enabled groups on `object` and its ancestors.
    static float EffectiveAlpha(const GameObject* object);
    static bool EffectiveInteractable(const GameObject* object);
    static bool EffectiveBlocksRaycasts(const GameObject* object);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

} // namespace eng
