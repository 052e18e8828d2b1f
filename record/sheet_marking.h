#pragma once

#include "record/sheet.h"

#include <string>

namespace vimtally {

struct Category;

// How the user marks a choice on one sheet. Arming lets the next select-cell event put the mark
// into the cell it moves to; the click that reaches the cell then parks the selection, so that
// the next press on any day cell raises the event again; letting the mouse button go disarms.
// So one arming gives one mark, and only on a row that names an item. The armed state is the
// screen's, never saved.
class SheetMarking : private SheetObserver {
public:
    SheetMarking(Sheet& sheet, const Category& category);
    ~SheetMarking();
    SheetMarking(const SheetMarking&) = delete;
    SheetMarking& operator=(const SheetMarking&) = delete;

    bool isArmed() const { return armed_; }
    void arm() { armed_ = true; }

    // A press or a key reached the current cell, which its select-cell event may have marked.
    struct Reached {
        CellPos cell;
        std::string readOut; // "Column 3,Row 5"
        bool marked = false;
    };
    // Says which cell was reached and whether it was marked, then parks the selection.
    Reached cellReached();
    void released() { armed_ = false; }

private:
    void selectingCell(CellPos cell) override;
    void sheetDestroyed() override;

    Sheet* sheet_;
    const Category& category_;
    bool armed_ = false;
    bool markedSinceReached_ = false;
};

} // namespace vimtally
