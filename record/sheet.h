#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vimtally {

struct CellPos {
    int col = 0;
    int row = 0;
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

// What a view of a sheet needs to hear to stay in step with it.
class SheetListener {
public:
    virtual ~SheetListener() = default;
    virtual void cellChanged(CellPos cell) = 0;
    virtual void shapeChanged() = 0; // counts or title counts
    virtual void selectionChanged(CellPos oldAnchor, CellPos oldCurrent) = 0;
};

// A grid of text cells addressed (column, row) from 0, with title rows at the top and title
// columns at the left. Cells are byte strings. The anchor and current cell may lie anywhere,
// inside the sheet or not; a sheet whose anchor and current cell both lie outside it is parked.
class Sheet {
public:
    // Raised before the current cell moves to a cell; the move always goes ahead.
    using SelectCellHandler = std::function<void(CellPos cell)>;

    // A new sheet has the design shape: 8 columns, 100 rows, one title row and column, the
    // design titles, and (1, 1) as anchor and current cell.
    Sheet();
    Sheet(int colCount, int rowCount);

    int colCount() const { return cols_; }
    int rowCount() const { return rows_; }
    int fixedCols() const { return fixedCols_; }
    int fixedRows() const { return fixedRows_; }

    // A count below 1 becomes 1; title rows (columns) not fewer than the new count become
    // count - 1. When the current cell falls outside, it moves (anchor with it) to the last row
    // and/or column, raising the select-cell event for the cell it moves to.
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
    // No check against the sheet's size and no event.
    void setSelection(CellPos anchor, CellPos current);
    bool isParked() const { return !contains(anchor_) && !contains(current_); }

    void setSelectCellHandler(SelectCellHandler handler) { onSelectCell_ = std::move(handler); }
    // Raises the select-cell event for a cell.
    void raiseSelectCell(CellPos cell);

    void setListener(SheetListener* listener) { listener_ = listener; }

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
    SelectCellHandler onSelectCell_;
    SheetListener* listener_ = nullptr;
};

} // namespace vimtally
