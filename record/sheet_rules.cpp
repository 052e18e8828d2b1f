#include "record/sheet_rules.h"

namespace vimtally {

void parkSelection(Sheet& sheet, const Category& category) {
    sheet.setSelection(category.parkedAnchor, category.parkedCurrent);
}

std::string readOutText(CellPos cell) {
    return "Column " + std::to_string(cell.col + 1) + ",Row " + std::to_string(cell.row + 1);
}

int countMarks(const Sheet& sheet) {
    int count = 0;
    for (int c = 0; c < sheet.colCount(); ++c)
        for (int r = 0; r < sheet.rowCount(); ++r)
            count += isMark(sheet.cell(c, r)) ? 1 : 0;
    return count;
}

int weekScore(const Sheet& health, const Sheet& indulge, const Sheet& exercise) {
    return healthyFood.pointsPerMark * countMarks(health) +
           indulgences.pointsPerMark * countMarks(indulge) +
           exercises.pointsPerMark * countMarks(exercise);
}

void clearMarks(Sheet& sheet) {
    for (int c = 0; c < sheet.colCount(); ++c)
        for (int r = 0; r < sheet.rowCount(); ++r)
            if (isMark(sheet.cell(c, r)))
                sheet.setCell(c, r, std::string());
}

} // namespace vimtally
