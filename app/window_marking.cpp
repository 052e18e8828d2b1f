#include "app/main_window.h"
#include "record/sheet_rules.h"
#include "ui/pages/sheet_page.h"

namespace vimtally {

MainWindow::MarkingSheet MainWindow::marking(const Category& category) {
    if (&category == &healthyFood)
        return {healthSheet_, healthPage_, healthArmed_, healthyFood};
    if (&category == &indulgences)
        return {indulgeSheet_, indulgePage_, indulgeArmed_, indulgences};
    return {exerciseSheet_, exercisePage_, exerciseArmed_, exercises};
}

bool MainWindow::isArmed(const Category& category) const {
    return const_cast<MainWindow*>(this)->marking(category).armed;
}

// One arming gives one mark: the arm button arms, the release of the press that marks disarms.
void MainWindow::arm(const Category& category) {
    marking(category).armed = true;
}

// The move always goes ahead; an armed sheet marks the cell it moves to.
void MainWindow::markIfArmed(const Category& category, CellPos cell) {
    const MarkingSheet sheet = marking(category);
    if (sheet.armed)
        sheet.sheet.setCell(cell.col, cell.row, std::string(mark));
}

// The read-out names the cell just reached; parking then makes the next press on any day cell,
// that one included, raise the select-cell event again.
void MainWindow::showReadOutAndPark(const Category& category) {
    const MarkingSheet sheet = marking(category);
    sheet.page->showReadOut(QString::fromStdString(readOutText(sheet.sheet.current())));
    parkSelection(sheet.sheet, sheet.category);
}

void MainWindow::disarm(const Category& category) {
    marking(category).armed = false;
}

} // namespace vimtally
