#pragma once

#include "record/sheet.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPoint>
#include <QPointer>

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
    ~SheetAccessible() override;
    SheetWidget* sheetWidget() const;
    void forgetCells();

    // By position; made when first asked for, so a sheet nobody reads costs nothing; deleted
    // when the sheet's shape changes and with the table.
    mutable QHash<QPoint, QAccessible::Id> cellIds_;
};

// One cell of a sheet, title cells included; it has no widget of its own.
class SheetCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    SheetCellAccessible(SheetWidget* sheet, CellPos cell);

    CellPos position() const { return cell_; }
    SheetWidget* sheetWidget() const { return sheet_; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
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

private:
    SheetAccessible* sheetTable() const;
    bool isTitle() const;

    QPointer<SheetWidget> sheet_;
    CellPos cell_;
};

} // namespace vimtally
