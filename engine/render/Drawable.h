#pragma once
// The drawing hook: a component that draws itself when the scene is rendered. The scene renderer
// walks objects in tree order (roots by sorting order, then sibling order), skips inactive ones,
// and for each object calls BeginChildren on its drawables, Draw, the children, then EndChildren
// (in reverse) - masks push a clip there, canvas groups an alpha.
#include "engine/scene/Component.h"

namespace eng {

class RenderContext;

class Drawable : public Component {
public:
    virtual void Draw(RenderContext& context) = 0;
    virtual void BeginChildren(RenderContext& /*context*/) {}
    virtual void EndChildren(RenderContext& /*context*/) {}
    // A drawable that also needs BeginChildren/EndChildren (a mask, a group) says so, so the
    // walk calls them; plain drawables skip the cost.
    virtual bool WrapsChildren() const { return false; }
};

} // namespace eng
