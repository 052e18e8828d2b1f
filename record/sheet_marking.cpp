#include "record/sheet_marking.h"

#include "record/sheet_rules.h"

namespace vimtally {

SheetMarking::SheetMarking(Sheet& sheet, const Category& category)
    : sheet_(&sheet), category_(category) {
    sheet_->addObserver(this);
}

SheetMarking::~SheetMarking() {
    if (sheet_)
        sheet_->removeObserver(this);
}

void SheetMarking::selectingCell(CellPos cell) {
    if (armed_)
        sheet_->setCell(cell.col, cell.row, std::string(mark));
}

std::string SheetMarking::cellReached() {
    std::string readOut = readOutText(sheet_->current());
    parkSelection(*sheet_, category_);
    return readOut;
}

} // namespace vimtally
