/*
 * Marks cells on the three sheets with one set of steps, each given a MarkingSheet that bundles a
 * page's grid, read-out, armed flag and category. Arming sets the flag, selecting a cell while it
 * is set writes the mark, and releasing the mouse clears it.
 */
#include "app/main_window.h"
#include "record/sheet_rules.h"
#include "ui/sheet/sheet_widget.h"

#include <QLabel>

namespace vimtally {

// The flag is passed as a pointer into fields_, so changes made through this temporary bundle
// last.
TForm1::MarkingSheet TForm1::health() {
    return {Health, healthPage_.readOut, &fields_.healthArmed, &healthyFood};
}

TForm1::MarkingSheet TForm1::indulgence() {
    return {indulge, indulgePage_.readOut, &fields_.indulgeArmed, &indulgences};
}

TForm1::MarkingSheet TForm1::exercise() {
    return {exergrid, exercisePage_.readOut, &fields_.exerArmed, &exercises};
}

void TForm1::armClick(const MarkingSheet& sheet) {
    *sheet.armed = true;
}

// The move always goes ahead; an armed sheet marks the cell it moves to.
void TForm1::selectCell(const MarkingSheet& sheet, CellPos cell, bool& /*canSelect*/) {
    if (*sheet.armed)
        sheet.grid->sheet().setCell(cell.col, cell.row, std::string(mark));
}

void TForm1::sheetClick(const MarkingSheet& sheet) {
    Sheet& cells = sheet.grid->sheet();
    // Must be read before parkSelection moves the selection off the clicked cell.
    sheet.readOut->setText(QString::fromStdString(readOutText(cells.current())));
    sheet.readOut->adjustSize();
    parkSelection(cells, *sheet.category);
}

void TForm1::sheetMouseUp(const MarkingSheet& sheet) {
    *sheet.armed = false;
}

} // namespace vimtally
