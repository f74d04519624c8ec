#pragma once
// Overlap queries over the box colliders of the running application's loaded scenes. Only
// colliders that are enabled on active objects count; boxes are compared as axis-aligned world
// bounds, and boxes that merely touch do not overlap.
#include "engine/core/Vector2.h"
#include "engine/physics2d/LayerMask.h"

#include <cstdint>
#include <vector>

namespace eng {

class BoxCollider2D;

class Physics2D {
public:
    // Every collider on a layer of `layerMask` whose box overlaps the box of `size` centred at
    // `center` (world space), in the order the colliders were created.
    static std::vector<BoxCollider2D*> OverlapBoxAll(Vector2 center, Vector2 size,
                                                     std::uint32_t layerMask = LayerMask::Everything);
    // The first of those, or nullptr.
    static BoxCollider2D* OverlapBox(Vector2 center, Vector2 size, std::uint32_t layerMask = LayerMask::Everything);
    // Colliders whose box contains the point.
    static std::vector<BoxCollider2D*> OverlapPointAll(Vector2 point, std::uint32_t layerMask = LayerMask::Everything);
};

} // namespace eng
