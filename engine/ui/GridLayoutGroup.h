#pragma once
// Children in a grid of equal cells, filled row by row (or column by column) from a corner.
// The number of columns comes from the room available (Flexible) or from a fixed count of
// columns or rows. The block of cells is aligned inside the padded rect by childAlignment.
// With fitContent the group resizes its own height (row-first) or width (column-first) to fit.
#include "engine/ui/LayoutGroup.h"

namespace eng {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 CellSize() const { return m_cellSize; }
    void SetCellSize(Vector2 size) { m_cellSize = size; }
    Vector2 Spacing() const { return m_spacing; }
    void SetSpacing(Vector2 spacing) { m_spacing = spacing; }
    void SetStartCorner(Corner corner) { m_startCorner = corner; }
    void SetStartAxis(Axis axis) { m_startAxis = axis; }
    void SetConstraint(Constraint constraint, int count = 1) {
        m_constraint = constraint;
        m_constraintCount = count < 1 ? 1 : count;
    }
    void SetFitContent(bool fit) { m_fitContent = fit; }

    // Columns and rows the current children occupy.
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }

protected:
    void ArrangeChildren(const std::vector<RectTransform*>& children) override;

private:
    Vector2 m_cellSize{100.0f, 100.0f};
    Vector2 m_spacing{};
    Corner m_startCorner = Corner::UpperLeft;
    Axis m_startAxis = Axis::Horizontal;
    Constraint m_constraint = Constraint::Flexible;
    int m_constraintCount = 2;
    bool m_fitContent = false;
    int m_columns = 0;
    int m_rows = 0;
};

} // namespace eng
