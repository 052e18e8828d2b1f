#include "record/sheet_marking.h"

#include "record/lifetime_fault.h"
#include "record/sheet_rules.h"

#include <utility>

namespace vimtally {

SheetMarking::SheetMarking(Sheet& sheet, const Category& category)
    : sheet_(&sheet), category_(category) {
    sheet_->addObserver(this);
}

SheetMarking::~SheetMarking() {
    sheet_->removeObserver(this);
}

void SheetMarking::sheetDestroyed() {
    viewOutlivedPart("the marking of a sheet", "the sheet");
}

// A mark needs an item: a row without a name takes none, though the move, the read-out and the
// parking go on as for any cell.
void SheetMarking::selectingCell(CellPos cell) {
    if (!armed_ || !namesItem(*sheet_, cell.row))
        return;
    sheet_->setCell(cell.col, cell.row, std::string(mark));
    markedSinceReached_ = true;
}

SheetMarking::Reached SheetMarking::cellReached() {
    const CellPos cell = sheet_->current();
    Reached reached{cell, readOutText(cell), std::exchange(markedSinceReached_, false)};
    parkSelection(*sheet_, category_);
    return reached;
}

} // namespace vimtally
