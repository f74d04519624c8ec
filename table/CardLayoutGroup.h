#pragma once
// The spacing of a card object: every child (the card lying on it, the ghost card) is placed one
// card size below-right of this card's upper-left corner by the padding: `top` downwards for a
// pile, `left` to the right for the portrait waste fan. Pile, foundation, waste and stock bases
// use it with no padding, so their cards stand exactly on them.
#include "engine/core/Vector2.h"
#include "engine/ui/LayoutGroup.h"

class CardLayoutGroup : public eng::LayoutGroup {
public:
    static constexpr eng::Vector2 kCardSize{140.0f, 196.0f};
    // A face's rank and suit end this far below its top edge (the Jack's and the Queen's tails
    // included): a face-up card covered by the next one at least this far down still reads.
    static constexpr float kCornerIndexHeight = 44.0f;

    float Top() const { return Padding().top; }
    float Left() const { return Padding().left; }
    void SetSpacing(float left, float top) { SetPadding({left, 0.0f, top, 0.0f}); }

protected:
    void ArrangeChildren(const std::vector<eng::RectTransform*>& children) override;
};
