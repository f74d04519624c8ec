/*
 * Turns the constraint into a column and row count, aligns the whole block of cells inside the
 * inner rect, then places each child by its index alone. When the group fits its content, it is
 * resized before the alignment is worked out.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/scene/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace eng {

void GridLayoutGroup::ArrangeChildren(const std::vector<RectTransform*>& children) {
    const int n = static_cast<int>(children.size());
    Vector2 inner = InnerSize();
    const float stepX = m_cellSize.x + m_spacing.x;
    const float stepY = m_cellSize.y + m_spacing.y;

    int columns = 1, rows = 1;
    switch (m_constraint) {
    case Constraint::FixedColumnCount:
        columns = m_constraintCount;
        // Rounds up so a partly filled row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
        // rows. SetConstraint keeps the count at 1 or more, so the divisor is not zero.
        rows = std::max(1, (n + columns - 1) / columns);
        break;
    case Constraint::FixedRowCount:
        rows = m_constraintCount;
        columns = std::max(1, (n + rows - 1) / rows);
        break;
    case Constraint::Flexible:
        if (m_startAxis == Axis::Horizontal) {
            // N columns have only N - 1 gaps, so one spacing is added to the room before dividing:
            // 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps
            // rounding from losing a column on an exact fit.
            columns = stepX > 0 ? std::max(1, static_cast<int>(std::floor((inner.x + m_spacing.x + 0.001f) / stepX))) : 1;
            // Columns beyond the last child would widen the block and throw off its alignment.
            if (n > 0) columns = std::min(columns, n);
            rows = std::max(1, (n + columns - 1) / columns);
        } else {
            rows = stepY > 0 ? std::max(1, static_cast<int>(std::floor((inner.y + m_spacing.y + 0.001f) / stepY))) : 1;
            if (n > 0) rows = std::min(rows, n);
            columns = std::max(1, (n + rows - 1) / rows);
        }
        break;
    }
    m_columns = n > 0 ? columns : 0;
    m_rows = n > 0 ? rows : 0;

    const float blockW = columns * m_cellSize.x + (columns - 1) * m_spacing.x;
    const float blockH = rows * m_cellSize.y + (rows - 1) * m_spacing.y;
    if (m_fitContent) {
        const RectOffset pad = Padding();
        Vector2 size = GetTransform()->Size();
        if (m_startAxis == Axis::Horizontal) size.y = (n > 0 ? blockH : 0.0f) + pad.Vertical();
        else size.x = (n > 0 ? blockW : 0.0f) + pad.Horizontal();
        GetTransform()->SetSize(size);
        // The resize changed the room, so the alignment below needs the new inner size.
        inner = InnerSize();
    }
    const float startX = (inner.x - blockW) * HorizontalFraction(ChildAlignment());
    const float startY = (inner.y - blockH) * VerticalFractionFromTop(ChildAlignment());
    const bool fromRight = m_startCorner == Corner::UpperRight || m_startCorner == Corner::LowerRight;
    const bool fromBottom = m_startCorner == Corner::LowerLeft || m_startCorner == Corner::LowerRight;

    for (int i = 0; i < n; ++i) {
        int col = m_startAxis == Axis::Horizontal ? i % columns : i / rows;
        int row = m_startAxis == Axis::Horizontal ? i / columns : i % rows;
        // Mirrors the index: with 3 columns, column 0 becomes 2, so a short last row sits against
        // the right edge.
        if (fromRight) col = columns - 1 - col;
        if (fromBottom) row = rows - 1 - row;
        PlaceChild(children[static_cast<std::size_t>(i)], startX + col * stepX, startY + row * stepY, m_cellSize.x,
                   m_cellSize.y);
    }
}

} // namespace eng
