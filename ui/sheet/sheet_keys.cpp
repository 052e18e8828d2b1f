#include "ui/sheet/sheet_keys.h"

#include <QString>
#include <algorithm>

namespace vimtally {

namespace {

CellPos stepForward(const Sheet& sheet, CellPos cell) {
    ++cell.col;
    if (cell.col >= sheet.colCount()) {
        cell.col = sheet.fixedCols();
        ++cell.row;
        if (cell.row >= sheet.rowCount())
            cell.row = sheet.fixedRows();
    }
    return cell;
}

CellPos stepBack(const Sheet& sheet, CellPos cell) {
    --cell.col;
    if (cell.col < sheet.fixedCols()) {
        cell.col = sheet.colCount() - 1;
        --cell.row;
        if (cell.row < sheet.fixedRows())
            cell.row = sheet.rowCount() - 1;
    }
    return cell;
}

CellPos intoDayCells(const Sheet& sheet, CellPos cell) {
    return {std::clamp(cell.col, sheet.fixedCols(), sheet.colCount() - 1),
            std::clamp(cell.row, sheet.fixedRows(), sheet.rowCount() - 1)};
}

} // namespace

CellPos keyTarget(const Sheet& sheet, CellPos from, int key, Qt::KeyboardModifiers modifiers,
                  const KeyView& view) {
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    CellPos to = from;
    switch (key) {
    case Qt::Key_Up:
        --to.row;
        break;
    case Qt::Key_Down:
        ++to.row;
        break;
    case Qt::Key_Left:
        --to.col;
        break;
    case Qt::Key_Right:
        ++to.col;
        break;
    case Qt::Key_Home:
        to.col = sheet.fixedCols();
        if (ctrl)
            to.row = sheet.fixedRows();
        break;
    case Qt::Key_End:
        to.col = sheet.colCount() - 1;
        if (ctrl)
            to.row = sheet.rowCount() - 1;
        break;
    case Qt::Key_PageUp:
        to.row = ctrl ? view.topRow : to.row - view.rowsInView;
        break;
    case Qt::Key_PageDown:
        to.row = ctrl ? view.lastRowInView : to.row + view.rowsInView;
        break;
    case Qt::Key_Tab:
        to = shift ? stepBack(sheet, to) : stepForward(sheet, to);
        break;
    case Qt::Key_Backtab:
        to = stepBack(sheet, to);
        break;
    default:
        break;
    }
    return intoDayCells(sheet, to);
}

bool startsAccelerator(int key, Qt::KeyboardModifiers modifiers) {
    return key == Qt::Key_Alt || modifiers.testFlag(Qt::AltModifier);
}

bool isMovingModifier(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control;
}

bool typesCharacter(int key, const QString& text) {
    return key == Qt::Key_Backspace || (!text.isEmpty() && text.front().isPrint());
}

bool editorHandsOver(int key, Qt::KeyboardModifiers modifiers, EditorCaret caret) {
    modifiers &= ~Qt::KeypadModifier;
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool empty = caret.selectionStart == caret.selectionEnd;
    const bool atLeftSide = caret.selectionStart == 0 &&
                            (caret.selectionEnd == 0 || caret.selectionEnd == caret.textLength);
    const bool atRightSide =
        (caret.selectionStart == 0 || empty) && caret.selectionEnd == caret.textLength;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return !modifiers.testFlag(Qt::AltModifier);
    case Qt::Key_Insert:
        return modifiers == Qt::NoModifier;
    case Qt::Key_Left:
    case Qt::Key_Home:
        return ctrl || atLeftSide;
    case Qt::Key_Right:
    case Qt::Key_End:
        return ctrl || atRightSide;
    default:
        return false;
    }
}

} // namespace vimtally
