/*
 * Applies the sheet's layout to parking, item names and marks. Counting and clearing share one
 * walk over the day cells, and clearing writes through setCell, so observers hear of each mark
 * removed.
 */
#include "record/sheet_rules.h"

#include <algorithm>

namespace vimtally {

void parkSelection(Sheet& sheet, const Category& category) {
    sheet.setSelection(category.parkedAnchor, category.parkedCurrent);
}

std::string readOutText(CellPos cell) {
    return "Column " + std::to_string(cell.col + 1) + ",Row " + std::to_string(cell.row + 1);
}

namespace {

// Visits each day cell, column by column.
template <class Visit> void forEachDayCell(const Sheet& sheet, Visit visit) {
    // A narrower sheet shortens the walk: 5 columns end it at column 4, while 8 or more end it at
    // 7.
    const int lastColumn = std::min(lastDayColumn, sheet.colCount() - 1);
    for (int c = firstDayColumn; c <= lastColumn; ++c)
        for (int r = firstItemRow; r < sheet.rowCount(); ++r)
            visit(c, r);
}

} // namespace

bool isBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// A row past the end names no item, because cell() reads as empty there.
bool namesItem(const Sheet& sheet, int row) {
    return row >= firstItemRow && !isBlank(sheet.cell(0, row));
}

int countMarks(const Sheet& sheet) {
    int count = 0;
    forEachDayCell(sheet, [&](int c, int r) { count += isMark(sheet.cell(c, r)) ? 1 : 0; });
    return count;
}

void clearMarks(Sheet& sheet) {
    forEachDayCell(sheet, [&](int c, int r) {
        if (isMark(sheet.cell(c, r)))
            sheet.setCell(c, r, std::string());
    });
}

} // namespace vimtally
