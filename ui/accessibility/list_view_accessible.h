#pragma once

#include "ui/accessibility/widget_part_accessible.h"

#include <QAccessibleWidget>

class QListView;

namespace vimtally {

// A list view (the weekly totals) reads as Qt's own list does: its rows are its children, items
// named by what they show, and it is a table of one column whose cells are those items. Unlike
// Qt's own it answers a table query out of range with a cell that is none of its own
// (NoCellAccessible), since the platform bridge uses the cell it is given unchecked. A reader may
// select a row, as a click would.
class ListViewAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ListViewAccessible(QListView* view);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return int(selectedRows().size()); }
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override { return 1; }
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    QListView* view() const;
    bool hasRow(int row) const { return row >= 0 && row < rowCount(); }

    // By row; a row inserted or removed makes every item known so far stale.
    mutable AccessibleParts<int> items_;
    mutable AccessibleParts<int> noCell_;
};

// One row of a list view.
class ListItemAccessible : public WidgetPartAccessible, public QAccessibleTableCellInterface {
public:
    ListItemAccessible(QListView* view, int row);

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    int row() const { return row_; }
    QListView* view() const;

private:
    int row_;
};

} // namespace vimtally
