/*
 * Keeps a grid of strings in one row-major vector, together with an anchor and a current cell, and
 * tells observers about changes. Text changes go through setCell, which drops writes outside the
 * grid and reports only real differences. Selection changes end in setSelection; moveCurrent comes
 * before it when observers must hear of the cell about to be selected. Changing a count rebuilds
 * the storage first, then lowers the title count, then notifies, and only then pulls the current
 * cell back inside.
 */
#include "record/sheet.h"

#include <algorithm>

namespace vimtally {

namespace {

// cell() returns a reference, so the text for a cell outside the grid has to outlive the call.
const std::string emptyText;

} // namespace

Sheet::Sheet() : Sheet(8, 100) {
    setRowTitles({"", "Runner Beans", "Salmon", "Cauliflower"});
    setColTitles({"", "MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"});
}

Sheet::Sheet(int colCount, int rowCount) {
    resize(std::max(colCount, 1), std::max(rowCount, 1));
    // At least one column stays outside the titles: a sheet of one column gets no title column.
    fixedCols_ = std::min(fixedCols_, cols_ - 1);
    fixedRows_ = std::min(fixedRows_, rows_ - 1);
}

Sheet::~Sheet() {
    observers_.notifyDestroyed([](SheetObserver& observer) { observer.sheetDestroyed(); });
}

void Sheet::resize(int cols, int rows) {
    // With the column count unchanged, row * cols + col gives the same index as before, so rows
    // can be added or cut at the end of the vector.
    if (cols == cols_) {
        cells_.resize(static_cast<std::size_t>(cols) * rows);
    } else {
        // A new width moves nearly every cell: (1, 2) is index 17 with 8 columns but 21 with 10.
        // at() still needs the old cols_ while cells are carried over, so the counts are updated
        // last.
        std::vector<std::string> cells(static_cast<std::size_t>(cols) * rows);
        const int keepCols = std::min(cols, cols_);
        const int keepRows = std::min(rows, rows_);
        for (int r = 0; r < keepRows; ++r)
            for (int c = 0; c < keepCols; ++c)
                cells[static_cast<std::size_t>(r) * cols + c] = std::move(at(c, r));
        cells_ = std::move(cells);
    }
    cols_ = cols;
    rows_ = rows;
}

void Sheet::setRowCount(int count) {
    count = std::max(count, 1);
    if (count == rows_)
        return;
    resize(cols_, count);
    if (fixedRows_ >= count)
        fixedRows_ = count - 1;
    // Observers hear of the new shape before the current cell is moved, so during this call
    // current() may still lie outside the sheet.
    observers_.notify([](SheetObserver& observer) { observer.shapeChanged(); });
    keepCurrentInside();
}

void Sheet::setColCount(int count) {
    count = std::max(count, 1);
    if (count == cols_)
        return;
    resize(count, rows_);
    if (fixedCols_ >= count)
        fixedCols_ = count - 1;
    observers_.notify([](SheetObserver& observer) { observer.shapeChanged(); });
    keepCurrentInside();
}

// Checks the upper bounds only. A parked current cell counts as outside too: after setRowCount(50)
// on 8 columns, (324, 324) becomes (7, 49).
void Sheet::keepCurrentInside() {
    CellPos moved = current_;
    if (moved.row >= rows_)
        moved.row = rows_ - 1;
    if (moved.col >= cols_)
        moved.col = cols_ - 1;
    if (moved != current_)
        moveCurrent(moved);
}

bool Sheet::contains(CellPos cell) const {
    return cell.col >= 0 && cell.row >= 0 && cell.col < cols_ && cell.row < rows_;
}

bool Sheet::isTitleCell(CellPos cell) const {
    return cell.col < fixedCols_ || cell.row < fixedRows_;
}

const std::string& Sheet::cell(int col, int row) const {
    if (!contains({col, row}))
        return emptyText;
    return cells_[static_cast<std::size_t>(row) * cols_ + col];
}

void Sheet::setCell(int col, int row, std::string text) {
    if (!contains({col, row}))
        return;
    std::string& target = at(col, row);
    // Writing the text a cell already holds raises no event.
    if (target == text)
        return;
    target = std::move(text);
    observers_.notify([col, row](SheetObserver& observer) { observer.cellChanged({col, row}); });
}

std::vector<std::string> Sheet::row(int row) const {
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(cols_));
    for (int c = 0; c < cols_; ++c)
        items.push_back(cell(c, row));
    return items;
}

// Each cell gets its final text in one write, so observers see no passing empty state and hear
// nothing of cells that stay the same.
void Sheet::setRow(int row, const std::vector<std::string>& items) {
    for (int c = 0; c < cols_; ++c)
        setCell(c, row,
                c < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(c)]
                                                   : std::string());
}

void Sheet::setRowTitles(const std::vector<std::string>& titles) {
    const int n = std::min(static_cast<int>(titles.size()), rows_);
    for (int r = 0; r < rows_; ++r)
        setCell(0, r, r < n ? titles[static_cast<std::size_t>(r)] : std::string());
}

void Sheet::setColTitles(const std::vector<std::string>& titles) {
    const int n = std::min(static_cast<int>(titles.size()), cols_);
    for (int c = 0; c < cols_; ++c)
        setCell(c, 0, c < n ? titles[static_cast<std::size_t>(c)] : std::string());
}

void Sheet::setSelection(CellPos anchor, CellPos current) {
    const CellPos oldAnchor = anchor_;
    const CellPos oldCurrent = current_;
    anchor_ = anchor;
    current_ = current;
    if (oldAnchor != anchor_ || oldCurrent != current_)
        observers_.notify([oldAnchor, oldCurrent](SheetObserver& observer) {
            observer.selectionChanged(oldAnchor, oldCurrent);
        });
}

void Sheet::moveCurrent(CellPos cell, bool keepAnchor) {
    // Choosing the current cell again raises no selectingCell, which is why the selection is
    // parked elsewhere between presses.
    if (cell != current_)
        observers_.notify([cell](SheetObserver& observer) { observer.selectingCell(cell); });
    setSelection(keepAnchor ? anchor_ : cell, cell);
}

} // namespace vimtally
