#pragma once

#include "record/sheet.h"
#include "ui/accessibility/line_edit_accessible.h"

namespace vimtally {

class InPlaceEditor;
class SheetWidget;

// The in-place editor reads as the cell it stands on, which it shows and edits: a cell of the
// sheet's table under that cell's index, with its day and item as headers, and the editor's text.
// A reader that follows the keyboard into the editor so speaks the cell with its day and item.
// Its parent is always the sheet, so a reader that keeps parents (libatspi does) never holds a
// stale one as the editor moves from cell to cell; the index is asked for each time.
class SheetEditorAccessible : public LineEditAccessible, public QAccessibleTableCellInterface {
public:
    explicit SheetEditorAccessible(InPlaceEditor* editor);

    // The sheet the editor belongs to, and the cell it stands on (outside the sheet while it
    // stands on none).
    SheetWidget* sheetWidget() const;
    CellPos cell() const;

    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    using LineEditAccessible::text; // the text between two offsets, as the box holds it

    // As the cell's.
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    InPlaceEditor* editor() const;
    QAccessibleTableCellInterface* sheetCell() const;
};

} // namespace vimtally
