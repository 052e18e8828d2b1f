#include "ui/accessibility/sheet_editor_accessible.h"

#include "ui/accessibility/sheet_accessible.h"
#include "ui/accessibility/text_boundaries.h"
#include "ui/sheet/in_place_editor.h"
#include "ui/sheet/sheet_widget.h"

namespace vimtally {

SheetEditorAccessible::SheetEditorAccessible(InPlaceEditor* editor)
    : QAccessibleWidget(editor, QAccessible::Cell) {}

InPlaceEditor* SheetEditorAccessible::editor() const {
    return static_cast<InPlaceEditor*>(widget());
}

// The editor lies on the sheet's viewport.
SheetWidget* SheetEditorAccessible::sheetWidget() const {
    const QWidget* viewport = editor()->parentWidget();
    return viewport ? qobject_cast<SheetWidget*>(viewport->parentWidget()) : nullptr;
}

CellPos SheetEditorAccessible::cell() const {
    const SheetWidget* sheet = sheetWidget();
    if (!sheet || editor()->isHidden())
        return {-1, -1};
    return sheet->cellAt(editor()->geometry().center());
}

QAccessibleInterface* SheetEditorAccessible::parent() const {
    if (SheetWidget* sheet = sheetWidget())
        return QAccessible::queryAccessibleInterface(sheet);
    return QAccessibleWidget::parent();
}

QAccessibleTableCellInterface* SheetEditorAccessible::sheetCell() const {
    auto* table = dynamic_cast<SheetAccessible*>(parent());
    QAccessibleInterface* standsOn = table ? table->cell(cell()) : nullptr;
    return standsOn ? standsOn->tableCellInterface() : nullptr;
}

QString SheetEditorAccessible::text(QAccessible::Text t) const {
    if ((t == QAccessible::Name && editor()->accessibleName().isEmpty()) || t == QAccessible::Value)
        return editor()->text();
    if (t == QAccessible::Description) {
        auto* table = dynamic_cast<SheetAccessible*>(parent());
        if (QAccessibleInterface* standsOn = table ? table->cell(cell()) : nullptr)
            return standsOn->text(t);
    }
    return QAccessibleWidget::text(t);
}

// The editor takes the keyboard only after it shows the new cell's text, and a reader hears of
// the text and caret first. Were it read as focused then, the reader would take it for the
// focus already (Orca does, silently) and never speak the cell it stands on. So the focus is
// left to the announcement of it, which readers keep as the editor's state from then on.
QAccessible::State SheetEditorAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.focused = false;
    state.editable = !editor()->isReadOnly();
    state.selectable = true;
    state.selected = isSelected();
    return state;
}

void* SheetEditorAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::TableCellInterface && sheetCell())
        return static_cast<QAccessibleTableCellInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void SheetEditorAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !editor()->hasSelectedText())
        return;
    *startOffset = editor()->selectionStart();
    *endOffset = editor()->selectionEnd();
}

int SheetEditorAccessible::selectionCount() const {
    return editor()->hasSelectedText() ? 1 : 0;
}

void SheetEditorAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void SheetEditorAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        editor()->deselect();
}

void SheetEditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0)
        editor()->setSelection(startOffset, endOffset - startOffset);
}

int SheetEditorAccessible::cursorPosition() const {
    return editor()->cursorPosition();
}

void SheetEditorAccessible::setCursorPosition(int position) {
    editor()->setCursorPosition(position);
}

QString SheetEditorAccessible::text(int startOffset, int endOffset) const {
    if (startOffset < 0 || endOffset < startOffset)
        return {};
    return editor()->text().mid(startOffset, endOffset - startOffset);
}

QString SheetEditorAccessible::textBeforeOffset(int offset,
                                                QAccessible::TextBoundaryType boundaryType,
                                                int* startOffset, int* endOffset) const {
    return textByBoundary(TextSide::Before, offset, boundaryType, editor()->text(), startOffset,
                          endOffset);
}

QString SheetEditorAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    return textByBoundary(TextSide::At, offset, boundaryType, editor()->text(), startOffset,
                          endOffset);
}

QString SheetEditorAccessible::textAfterOffset(int offset,
                                               QAccessible::TextBoundaryType boundaryType,
                                               int* startOffset, int* endOffset) const {
    return textByBoundary(TextSide::After, offset, boundaryType, editor()->text(), startOffset,
                          endOffset);
}

int SheetEditorAccessible::characterCount() const {
    return int(editor()->text().size());
}

int SheetEditorAccessible::offsetAtPoint(const QPoint& point) const {
    return editor()->cursorPositionAt(editor()->mapFromGlobal(point));
}

// One run without attributes of its own covers the whole text.
QString SheetEditorAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

bool SheetEditorAccessible::isSelected() const {
    const QAccessibleTableCellInterface* standsOn = sheetCell();
    return standsOn && standsOn->isSelected();
}

QList<QAccessibleInterface*> SheetEditorAccessible::columnHeaderCells() const {
    const QAccessibleTableCellInterface* standsOn = sheetCell();
    return standsOn ? standsOn->columnHeaderCells() : QList<QAccessibleInterface*>();
}

QList<QAccessibleInterface*> SheetEditorAccessible::rowHeaderCells() const {
    const QAccessibleTableCellInterface* standsOn = sheetCell();
    return standsOn ? standsOn->rowHeaderCells() : QList<QAccessibleInterface*>();
}

int SheetEditorAccessible::columnIndex() const {
    const QAccessibleTableCellInterface* standsOn = sheetCell();
    return standsOn ? standsOn->columnIndex() : -1;
}

int SheetEditorAccessible::rowIndex() const {
    const QAccessibleTableCellInterface* standsOn = sheetCell();
    return standsOn ? standsOn->rowIndex() : -1;
}

} // namespace vimtally
