/*
 * Does the geometry of a sheet whose first columns and rows stay put while the rest scroll: where
 * a cell lies, which cell is under a point, what is in view and how far to scroll. Fixed cells are
 * measured from the view's corner, the others from the end of the fixed part, starting at leftCol_
 * and topRow_. Steps from cell to cell use the pitch, while a cell's own rectangle uses its bare
 * width and height. The scroll methods only return a position; the caller has to apply it.
 */
#include "ui/sheet/sheet_layout.h"

#include <algorithm>

namespace vimtally {

void SheetLayout::setShape(int colCount, int rowCount, int fixedCols, int fixedRows) {
    // Columns that remain keep their widths and only new ones get the default. A negative count
    // becomes 0 before the cast, which would otherwise make it enormous.
    colWidths_.resize(static_cast<std::size_t>(std::max(colCount, 0)), defaultColWidth);
    rowCount_ = std::max(rowCount, 0);
    fixedCols_ = fixedCols;
    fixedRows_ = fixedRows;
}

void SheetLayout::setColWidth(int col, int width) {
    if (col >= 0 && col < colCount())
        colWidths_[static_cast<std::size_t>(col)] = std::max(width, 0);
}

int SheetLayout::colWidth(int col) const {
    if (col < 0 || col >= colCount())
        return defaultColWidth;
    return colWidths_[static_cast<std::size_t>(col)];
}

int SheetLayout::fixedWidth() const {
    int width = 0;
    for (int c = 0; c < fixedCols_; ++c)
        width += colPitch(c);
    return width;
}

int SheetLayout::colLeft(int col) const {
    int x = 0;
    if (col < fixedCols_) {
        for (int c = 0; c < col; ++c)
            x += colPitch(c);
        return x;
    }
    // With a fixed part of 101 px, a pitch of 65 and leftCol_ 3, column 4 starts at 101 + 65 =
    // 166. A column scrolled off to the left would wrongly get 101, so cellRect rules those out
    // first.
    x = fixedWidth();
    for (int c = leftCol_; c < col; ++c)
        x += colPitch(c);
    return x;
}

// Takes the left column as an argument so that scroll positions can be tried without being set.
// The line after the column is left out, so a column counts as wholly shown even if that line is
// cut off.
int SheetLayout::rightEdgeOfCol(int col, int leftCol) const {
    int x = fixedWidth();
    for (int c = leftCol; c < col; ++c)
        x += colPitch(c);
    return x + colWidth(col);
}

QRect SheetLayout::cellRect(CellPos cell) const {
    if (cell.col < 0 || cell.row < 0 || cell.col >= colCount() || cell.row >= rowCount_)
        return {};
    if (cell.col >= fixedCols_ && cell.col < leftCol_)
        return {};
    if (cell.row >= fixedRows_ && cell.row < topRow_)
        return {};
    const int x = colLeft(cell.col);
    const int y = cell.row < fixedRows_ ? cell.row * rowPitch()
                                        : fixedHeight() + (cell.row - topRow_) * rowPitch();
    // Only a cell that starts beyond the view is empty; one cut by the edge keeps its full size.
    if (x >= viewSize_.width() || y >= viewSize_.height())
        return {};
    return QRect(x, y, colWidth(cell.col), rowHeight);
}

QRect SheetLayout::cellRectWithLines(CellPos cell) const {
    const QRect rect = cellRect(cell);
    // isNull needs both width and height to be 0, so a column of width 0 still gets its lines.
    if (rect.isNull())
        return {};
    return rect.adjusted(0, 0, lineWidth, lineWidth);
}

// Column and row are found separately, so either may be -1 alone. The pitch is used for both,
// which gives the line after a cell to that cell.
CellPos SheetLayout::cellAt(QPoint point) const {
    CellPos cell{-1, -1};
    if (point.x() >= 0) {
        for (int c : visibleCols()) {
            const int left = colLeft(c);
            if (point.x() >= left && point.x() < left + colPitch(c)) {
                cell.col = c;
                break;
            }
        }
    }
    if (point.y() >= 0) {
        // With a pitch and fixed height of 25 and topRow_ 4, y 80 gives 4 + 55 / 25 = row 6.
        // Unlike the column, the row is not limited to what is in view.
        const int row = point.y() < fixedHeight()
                            ? point.y() / rowPitch()
                            : topRow_ + (point.y() - fixedHeight()) / rowPitch();
        if (row < rowCount_)
            cell.row = row;
    }
    return cell;
}

std::vector<int> SheetLayout::visibleCols() const {
    std::vector<int> cols;
    int x = 0;
    for (int c = 0; c < std::min(fixedCols_, colCount()) && x < viewSize_.width(); ++c) {
        cols.push_back(c);
        x += colPitch(c);
    }
    // Starts again at the end of the fixed part. The last column listed may be only partly in
    // view.
    x = fixedWidth();
    for (int c = std::max(leftCol_, fixedCols_); c < colCount() && x < viewSize_.width(); ++c) {
        cols.push_back(c);
        x += colPitch(c);
    }
    return cols;
}

std::vector<int> SheetLayout::visibleRows() const {
    std::vector<int> rows;
    for (int r = 0; r < std::min(fixedRows_, rowCount_) && r * rowPitch() < viewSize_.height(); ++r)
        rows.push_back(r);
    int y = fixedHeight();
    for (int r = std::max(topRow_, fixedRows_); r < rowCount_ && y < viewSize_.height(); ++r) {
        rows.push_back(r);
        y += rowPitch();
    }
    return rows;
}

int SheetLayout::rowsInView() const {
    // One row is set apart because the last needs no line below it. With height 473, fixed height
    // 25, row height 24 and pitch 25, room is 424, and 424 / 25 + 1 = 17 rows.
    const int room = viewSize_.height() - fixedHeight() - rowHeight;
    if (room < 0)
        return 1;
    return room / rowPitch() + 1;
}

int SheetLayout::lastRowInView() const {
    return std::min(rowCount_ - 1, topRow_ + rowsInView() - 1);
}

int SheetLayout::colsInView() const {
    int count = 0;
    for (int c = leftCol_; c < colCount() && rightEdgeOfCol(c, leftCol_) <= viewSize_.width(); ++c)
        ++count;
    return std::max(count, 1);
}

int SheetLayout::maxTopRow() const {
    // Puts the last row at the bottom of the view: 40 rows with 17 in view give 23, showing 23 to
    // 39. When everything fits it stays at the first scrolling row.
    return std::max(fixedRows_, rowCount_ - rowsInView());
}

int SheetLayout::maxLeftCol() const {
    const int last = colCount() - 1;
    // Finds the smallest left column that still shows the last one whole. If none does, the last
    // column itself becomes the limit.
    for (int left = fixedCols_; left < last; ++left)
        if (rightEdgeOfCol(last, left) <= viewSize_.width())
            return left;
    return std::max(fixedCols_, last);
}

int SheetLayout::topRowShowing(int row) const {
    if (row < fixedRows_)
        return topRow_;
    if (row < topRow_)
        return row;
    if (row > lastRowInView())
        return row - rowsInView() + 1;
    return topRow_;
}

int SheetLayout::leftColShowing(int col) const {
    if (col < fixedCols_)
        return leftCol_;
    if (col < leftCol_)
        return col;
    int left = leftCol_;
    // Widths differ, so the columns are tried one by one. Stopping at col itself lets a column too
    // wide for the view start right after the fixed part.
    while (left < col && rightEdgeOfCol(col, left) > viewSize_.width())
        ++left;
    return left;
}

// The size of the whole sheet, whatever the scroll position.
QSize SheetLayout::extent() const {
    int width = 0;
    for (int c = 0; c < colCount(); ++c)
        width += colPitch(c);
    return {width, rowCount_ * rowPitch()};
}

} // namespace vimtally
