#pragma once

#include "record/observers.h"

#include <string>
#include <vector>

namespace vimtally {

struct CellPos {
    int col = 0;
    int row = 0;
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

// What the views and rules watching a sheet hear of it, each change as it happens.
class SheetObserver {
public:
    virtual void cellChanged(CellPos cell) { (void)cell; }
    virtual void shapeChanged() {} // counts or title counts
    virtual void selectionChanged(CellPos oldAnchor, CellPos oldCurrent) {
        (void)oldAnchor;
        (void)oldCurrent;
    }
    // The select-cell event: the current cell is about to move to this cell. The move always
    // goes ahead; what the observer does to the cell (a mark) is done before it.
    virtual void selectingCell(CellPos cell) { (void)cell; }
    // The sheet is being destroyed while this observer still watches it: a view that outlives
    // what it shows, which is a fault. The observer must not touch the sheet again.
    virtual void sheetDestroyed() {}

protected:
    ~SheetObserver() = default;
};

// A grid of text cells addressed (column, row) from 0, with title rows at the top and title
// columns at the left. Cells are byte strings. The anchor and current cell may lie anywhere,
// inside the sheet or not; a sheet whose anchor and current cell both lie outside it is parked.
class Sheet {
public:
    // A new sheet has the design shape: 8 columns, 100 rows, one title row and column, the
    // design titles, and (1, 1) as anchor and current cell.
    Sheet();
    Sheet(int colCount, int rowCount);
    Sheet(const Sheet&) = default;
    Sheet& operator=(const Sheet&) = default;
    ~Sheet();

    int colCount() const { return cols_; }
    int rowCount() const { return rows_; }
    int fixedCols() const { return fixedCols_; }
    int fixedRows() const { return fixedRows_; }

    // A count below 1 becomes 1; title rows (columns) not fewer than the new count become
    // count - 1. When the current cell falls outside, it moves (anchor with it) to the last row
    // and/or column, as moveCurrent moves it.
    void setRowCount(int count);
    void setColCount(int count);

    bool contains(CellPos cell) const;
    bool isTitleCell(CellPos cell) const;
    const std::string& cell(int col, int row) const;
    void setCell(int col, int row, std::string text);

    // Entry k is the cell in column k.
    std::vector<std::string> row(int row) const;
    // Empties the row, then writes items into it from column 0; extra items are dropped.
    void setRow(int row, const std::vector<std::string>& items);

    // Assigning titles empties column 0 (row 0) and writes them into it at once; afterwards they
    // are plain cell text. Entries past the sheet's end are not written anywhere.
    void setRowTitles(const std::vector<std::string>& titles);
    void setColTitles(const std::vector<std::string>& titles);

    CellPos anchor() const { return anchor_; }
    CellPos current() const { return current_; }
    // No check against the sheet's size and no select-cell event.
    void setSelection(CellPos anchor, CellPos current);
    bool isParked() const { return !contains(anchor_) && !contains(current_); }
    // Moves the current cell to a cell, raising the select-cell event first unless the cell is
    // current already; the anchor moves with it unless it is kept.
    void moveCurrent(CellPos cell, bool keepAnchor = false);

    void addObserver(SheetObserver* observer) { observers_.add(observer); }
    void removeObserver(SheetObserver* observer) { observers_.remove(observer); }

private:
    std::string& at(int col, int row) {
        return cells_[static_cast<std::size_t>(row) * cols_ + col];
    }
    void resize(int cols, int rows);
    void keepCurrentInside();

    int cols_ = 0;
    int rows_ = 0;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    std::vector<std::string> cells_; // row-major
    CellPos anchor_{1, 1};
    CellPos current_{1, 1};
    Observers<SheetObserver> observers_;
};

} // namespace vimtally
