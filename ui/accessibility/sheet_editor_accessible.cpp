#include "ui/accessibility/sheet_editor_accessible.h"

#include "ui/accessibility/sheet_accessible.h"
#include "ui/sheet/in_place_editor.h"
#include "ui/sheet/sheet_widget.h"

namespace vimtally {

SheetEditorAccessible::SheetEditorAccessible(InPlaceEditor* editor)
    : LineEditAccessible(editor, QAccessible::Cell) {}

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
    return LineEditAccessible::parent();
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
    return LineEditAccessible::text(t);
}

// The editor takes the keyboard only after it shows the new cell's text, and a reader hears of
// the text and caret first. Were it read as focused then, the reader would take it for the
// focus already (Orca does, silently) and never speak the cell it stands on. So the focus is
// left to the announcement of it, which readers keep as the editor's state from then on.
QAccessible::State SheetEditorAccessible::state() const {
    QAccessible::State state = LineEditAccessible::state();
    state.focused = false;
    state.editable = !editor()->isReadOnly();
    state.selectable = true;
    state.selected = isSelected();
    return state;
}

// Read, not edited through the reader: a cell changes by the marking protocol or by typing.
void* SheetEditorAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface && sheetCell())
        return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return nullptr;
    return LineEditAccessible::interface_cast(type);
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
