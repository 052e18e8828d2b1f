#pragma once

#include "record/sheet.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace vimtally {

// Where the cells of a sheet lie in a view of a given size. The title rows and columns stay at
// the top and left; the other cells scroll by whole rows and columns, so the view's position is
// the first scrolling row and column shown. Every cell is followed by a grid line on its right
// and below it, and hit-testing counts that line as part of the cell.
class SheetLayout {
public:
    static constexpr int lineWidth = 2;
    // As designed: every column starts this wide, and every row is this tall.
    static constexpr int defaultColWidth = 70;
    static constexpr int rowHeight = 24;

    void setShape(int colCount, int rowCount, int fixedCols, int fixedRows);
    int colCount() const { return static_cast<int>(colWidths_.size()); }
    int rowCount() const { return rowCount_; }

    void setColWidth(int col, int width);
    int colWidth(int col) const;

    void setViewSize(QSize size) { viewSize_ = size; }
    void setTopRow(int row) { topRow_ = row; }
    int topRow() const { return topRow_; }
    void setLeftCol(int col) { leftCol_ = col; }

    // Empty when the cell is not in the sheet or not in view; a cell cut by the view's edge
    // keeps its whole rectangle.
    QRect cellRect(CellPos cell) const;
    // The rectangle with the grid lines after the cell.
    QRect cellRectWithLines(CellPos cell) const;
    // (-1, -1) in a direction beyond the last cell.
    CellPos cellAt(QPoint point) const;

    std::vector<int> visibleCols() const;
    std::vector<int> visibleRows() const;

    // Scrolling rows whose cells lie wholly in view, at least one.
    int rowsInView() const;
    int lastRowInView() const;
    int colsInView() const;
    int maxTopRow() const;
    int maxLeftCol() const;
    // The view position that shows the cell wholly, moving as little as possible.
    int topRowShowing(int row) const;
    int leftColShowing(int col) const;

    QSize extent() const;

private:
    static constexpr int rowPitch() { return rowHeight + lineWidth; }
    int colPitch(int col) const { return colWidth(col) + lineWidth; }
    int fixedWidth() const;
    int fixedHeight() const { return fixedRows_ * rowPitch(); }
    int colLeft(int col) const; // only for columns in view
    // Right edge of the last cell when scrolled to leftCol, measured from the view's left.
    int rightEdgeOfCol(int col, int leftCol) const;

    std::vector<int> colWidths_;
    int rowCount_ = 0;
    int fixedCols_ = 0;
    int fixedRows_ = 0;
    QSize viewSize_;
    int topRow_ = 0;
    int leftCol_ = 0;
};

} // namespace vimtally
