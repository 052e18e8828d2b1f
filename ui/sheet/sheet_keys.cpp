/*
 * Decides what a key means on a sheet without touching any widget. Some functions work out the
 * cursor's next cell from the sheet, the present cell and the view; the others sort keys into
 * accelerators, undo and redo, cell presses and keys the editor gives up. Cursor moves rest on
 * itemRowFrom, which passes over rows that name no item. Nothing is kept between calls.
 */
#include "ui/sheet/sheet_keys.h"

#include "record/sheet_rules.h"

#include <algorithm>

namespace vimtally {

namespace {

// The first row naming an item from a row on, going by step (1 down, -1 up); -1 when none.
int itemRowFrom(const Sheet& sheet, int row, int step) {
    // A start outside the scrolling rows ends the loop at once with -1, so callers may pass
    // from.row - 1 or from.row + 1 unchecked.
    for (; row >= sheet.fixedRows() && row < sheet.rowCount(); row += step)
        if (namesItem(sheet, row))
            return row;
    return -1;
}

int firstDayCol(const Sheet& sheet) {
    return sheet.fixedCols();
}

int lastDayCol(const Sheet& sheet) {
    return sheet.colCount() - 1;
}

} // namespace

CellPos cursorOnItems(const Sheet& sheet, CellPos cell) {
    const int row = std::clamp(cell.row, sheet.fixedRows(), sheet.rowCount() - 1);
    // Searches down first, then up: a cell already on an item row keeps its row, and one below the
    // last item falls back to that item.
    int itemRow = itemRowFrom(sheet, row, 1);
    if (itemRow < 0)
        itemRow = itemRowFrom(sheet, row, -1);
    // Without day columns the clamp below would have its lower bound above its upper, so that case
    // ends here too.
    if (itemRow < 0 || sheet.fixedCols() >= sheet.colCount())
        return {-1, -1};
    return {std::clamp(cell.col, firstDayCol(sheet), lastDayCol(sheet)), itemRow};
}

CellPos cursorTarget(const Sheet& sheet, CellPos from, int key, Qt::KeyboardModifiers modifiers,
                     const KeyView& view) {
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    CellPos to = from;
    // A row a page away, or the nearest item row on the way back to where the cursor is.
    auto pageUpTo = [&](int row) {
        // Searches from the far row back towards the cursor. From row 12 with 5 rows in view the
        // search starts at 7; if 7 names no item and 8 does, the cursor lands on 8. A result below
        // the cursor, possible when the view is scrolled past it, leaves the row alone.
        const int found = itemRowFrom(sheet, std::max(row, sheet.fixedRows()), 1);
        return found < 0 || found > from.row ? from.row : found;
    };
    auto pageDownTo = [&](int row) {
        const int found = itemRowFrom(sheet, std::min(row, sheet.rowCount() - 1), -1);
        // A result of -1 is also less than from.row, so this one test covers finding nothing.
        return found < from.row ? from.row : found;
    };
    switch (key) {
    case Qt::Key_Up:
        if (const int row = itemRowFrom(sheet, from.row - 1, -1); row >= 0)
            to.row = row;
        break;
    case Qt::Key_Down:
        if (const int row = itemRowFrom(sheet, from.row + 1, 1); row >= 0)
            to.row = row;
        break;
    case Qt::Key_Left:
        to.col = std::max(from.col - 1, firstDayCol(sheet));
        break;
    case Qt::Key_Right:
        to.col = std::min(from.col + 1, lastDayCol(sheet));
        break;
    case Qt::Key_Home:
        to.col = firstDayCol(sheet);
        if (ctrl)
            to.row = pageUpTo(sheet.fixedRows());
        break;
    case Qt::Key_End:
        to.col = lastDayCol(sheet);
        if (ctrl)
            to.row = pageDownTo(sheet.rowCount() - 1);
        break;
    case Qt::Key_PageUp:
        to.row = pageUpTo(ctrl ? view.topRow : from.row - view.rowsInView);
        break;
    case Qt::Key_PageDown:
        to.row = pageDownTo(ctrl ? view.lastRowInView : from.row + view.rowsInView);
        break;
    default:
        break;
    }
    return to;
}

bool startsAccelerator(int key, Qt::KeyboardModifiers modifiers) {
    return key == Qt::Key_Alt || modifiers.testFlag(Qt::AltModifier);
}

HistoryKey historyKey(int key, Qt::KeyboardModifiers modifiers) {
    // The keypad flag is dropped because the comparisons below are exact. Being exact, they turn
    // down extra modifiers: Ctrl+Shift+Y is neither undo nor redo.
    modifiers &= ~Qt::KeypadModifier;
    if (key == Qt::Key_Z && modifiers == Qt::ControlModifier)
        return HistoryKey::Undo;
    if ((key == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) ||
        (key == Qt::Key_Y && modifiers == Qt::ControlModifier))
        return HistoryKey::Redo;
    return HistoryKey::None;
}

bool pressesCell(int key, Qt::KeyboardModifiers modifiers) {
    // The keypad's Enter carries the keypad flag and would otherwise fail the test for no
    // modifiers.
    modifiers &= ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier &&
           (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
}

bool editorHandsOver(int key, Qt::KeyboardModifiers modifiers) {
    modifiers &= ~Qt::KeypadModifier;
    // Tested first, or the line editor would run its own undo on Ctrl+Z.
    if (historyKey(key, modifiers) != HistoryKey::None)
        return true;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab is handed over with Ctrl or Shift held as well; only Alt keeps it back.
        return !modifiers.testFlag(Qt::AltModifier);
    default:
        return false;
    }
}

} // namespace vimtally
