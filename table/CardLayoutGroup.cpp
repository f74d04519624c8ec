/*
 * Gives each child the fixed card size at zero offset, relying on PlaceChild for padding.
 */
#include "table/CardLayoutGroup.h"

#include "engine/scene/RectTransform.h"

void CardLayoutGroup::ArrangeChildren(const std::vector<eng::RectTransform*>& children) {
    // PlaceChild adds the padding itself.
    for (eng::RectTransform* child : children) PlaceChild(child, 0.0f, 0.0f, kCardSize.x, kCardSize.y);
}
