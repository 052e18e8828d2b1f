#pragma once

#include "record/sheet.h"
#include "ui/accessibility/widget_part_accessible.h"

#include <QAccessibleWidget>
#include <QPoint>

namespace vimtally {

class SheetWidget;

// A sheet reads as a table, as Qt's own tables do: its children are all its cells row by row
// (SheetWidget::accessibleIndex), the title cells among them as column and row headers, while
// the table's rows and columns are those below and right of the titles, each cell naming its
// titles as its headers. A row is described by its item, a column by its day. The current cell
// has the focus and the anchor-to-current range is selected while they lie in the sheet; most of
// the time the sheet is parked and neither shows. The selection is the marking protocol's own,
// so an assistive technology may read it but not change it.
class SheetAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit SheetAccessible(SheetWidget* sheet);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Outside the table, a NoCellAccessible.
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    // A cell by its place in the sheet, titles included.
    QAccessibleInterface* cell(CellPos cell) const;
    // The selected cells below and right of the titles, in sheet positions; empty while parked.
    struct Range {
        CellPos first;
        CellPos last;
        bool empty() const { return first.col > last.col || first.row > last.row; }
        bool contains(CellPos cell) const {
            return cell.col >= first.col && cell.col <= last.col && cell.row >= first.row &&
                   cell.row <= last.row;
        }
    };
    Range selectedRange() const;
    bool hasKeyboard() const;

private:
    SheetWidget* sheetWidget() const;

    // By position; a new shape makes every cell known so far stale.
    mutable AccessibleParts<QPoint> cells_;
    // What cellAt gives outside the table (made once).
    mutable AccessibleParts<int> noCell_;
};

// One cell of a sheet, title cells included. A day cell's press action presses the mouse on it
// and lets go, as a user marks a cell: the sheet and the window see a mouse press and release,
// so an armed sheet marks it exactly as a click would. A cell out of view is scrolled in first,
// as a user would scroll to it.
class SheetCellAccessible : public WidgetPartAccessible,
                            public QAccessibleTableCellInterface,
                            public QAccessibleActionInterface {
public:
    SheetCellAccessible(SheetWidget* sheet, CellPos cell);

    CellPos position() const { return cell_; }
    SheetWidget* sheetWidget() const;

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    SheetAccessible* sheetTable() const;
    bool isTitle() const;
    bool isDayCell() const;

    CellPos cell_;
};

} // namespace vimtally
