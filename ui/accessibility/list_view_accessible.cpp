/*
 * Presents a QListView both as a list of child items and as a one-column table, with the same item
 * objects serving both. The list side finds rows and hands out items, while each item holds only
 * its view and a row number and looks up text, place and state when asked. hasRow guards the row
 * lookups, and an item's own isValid does the same for one that a client still holds after its row
 * has gone. Items are kept by row until modelChange drops them.
 */
#include "ui/accessibility/list_view_accessible.h"

#include <QItemSelectionModel>
#include <QListView>
#include <algorithm>

namespace vimtally {

ListViewAccessible::ListViewAccessible(QListView* view)
    : QAccessibleWidget(view, QAccessible::List) {}

QListView* ListViewAccessible::view() const {
    return static_cast<QListView*>(widget());
}

int ListViewAccessible::rowCount() const {
    const QAbstractItemModel* model = view()->model();
    // A view without a model counts as having no rows. hasRow is then false for every row, which
    // keeps the methods that check it from using a null model.
    return model ? model->rowCount(view()->rootIndex()) : 0;
}

int ListViewAccessible::childCount() const {
    return rowCount();
}

QAccessibleInterface* ListViewAccessible::child(int index) const {
    if (!hasRow(index))
        return nullptr;
    // The lambda builds the item for this row; items_ is mutable because this happens inside a
    // const query.
    return items_.part(index, [this, index] { return new ListItemAccessible(view(), index); });
}

int ListViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* item = dynamic_cast<const ListItemAccessible*>(child);
    // The cast gives null for a null child or another kind of object. An item of another view, or
    // one whose row no longer exists, is answered with -1 too.
    return item && item->view() == view() && hasRow(item->row()) ? item->row() : -1;
}

QAccessibleInterface* ListViewAccessible::childAt(int x, int y) const {
    // indexAt expects viewport coordinates, while the point arrives in screen coordinates. A point
    // below the last row gives an invalid index and so no child.
    const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* ListViewAccessible::focusChild() const {
    const QModelIndex current = view()->currentIndex();
    // The view keeps its current row when it loses the keyboard focus, so the row counts as
    // focused only while the view has it.
    if (!view()->hasFocus() || !current.isValid())
        return nullptr;
    return child(current.row());
}

void* ListViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* ListViewAccessible::cellAt(int row, int column) const {
    // One placeholder under key 0 answers every bad query. In a list of 3 rows, cellAt(3, 0) and
    // cellAt(0, 1) both get it, while cellAt(2, 0) gets the last item.
    if (column != 0 || !hasRow(row))
        return noCell_.part(0, [this] { return new NoCellAccessible(view()); });
    return child(row);
}

QList<QAccessibleInterface*> ListViewAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    // selectedRows has already left out rows that do not exist, so child gives no null here.
    for (int row : selectedRows())
        cells.append(child(row));
    return cells;
}

QList<int> ListViewAccessible::selectedRows() const {
    QList<int> rows;
    if (const QItemSelectionModel* selection = view()->selectionModel())
        for (const QModelIndex& index : selection->selectedRows())
            if (hasRow(index.row()))
                rows.append(index.row());
    // The selection model lists rows by its ranges, not from top to bottom, so they are put in
    // order here.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool ListViewAccessible::isRowSelected(int row) const {
    const QItemSelectionModel* selection = view()->selectionModel();
    return hasRow(row) && selection && selection->isRowSelected(row, view()->rootIndex());
}

bool ListViewAccessible::selectRow(int row) {
    QItemSelectionModel* selection = view()->selectionModel();
    if (!hasRow(row) || !selection || view()->selectionMode() == QAbstractItemView::NoSelection)
        return false;
    const QModelIndex index = view()->model()->index(row, 0, view()->rootIndex());
    // The selection model does not enforce the view's mode. Without ClearAndSelect a
    // single-selection list could end up with two rows selected; in other modes the row joins
    // those already selected.
    selection->select(index, view()->selectionMode() == QAbstractItemView::SingleSelection
                                 ? QItemSelectionModel::ClearAndSelect
                                 : QItemSelectionModel::Select);
    return true;
}

bool ListViewAccessible::unselectRow(int row) {
    QItemSelectionModel* selection = view()->selectionModel();
    if (!hasRow(row) || !selection)
        return false;
    selection->select(view()->model()->index(row, 0, view()->rootIndex()),
                      QItemSelectionModel::Deselect);
    return true;
}

// An item reads its row's text as it is asked; rows inserted or removed renumber the items.
void ListViewAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
        items_.clear();
}

ListItemAccessible::ListItemAccessible(QListView* view, int row)
    : WidgetPartAccessible(view), row_(row) {}

QListView* ListItemAccessible::view() const {
    return static_cast<QListView*>(widget());
}

bool ListItemAccessible::isValid() const {
    const QListView* list = view();
    // Checked afresh on each call, because the row number is fixed when the item is made while the
    // model may shrink under it.
    return list && list->model() && row_ >= 0 && row_ < list->model()->rowCount(list->rootIndex());
}

QString ListItemAccessible::text(QAccessible::Text t) const {
    // Only the name has a text; every other kind, and an item whose row has gone, gives an empty
    // string.
    if (t != QAccessible::Name || !isValid())
        return {};
    return view()->model()->index(row_, 0, view()->rootIndex()).data(Qt::DisplayRole).toString();
}

QRect ListItemAccessible::rect() const {
    if (!isValid())
        return {};
    const QModelIndex index = view()->model()->index(row_, 0, view()->rootIndex());
    return onScreen(view()->viewport(), view()->visualRect(index));
}

QAccessible::State ListItemAccessible::state() const {
    QAccessible::State state;
    // An item without a row reports invalid and nothing else; the lines below need a live view and
    // model.
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const QListView* list = view();
    const QModelIndex index = list->model()->index(row_, 0, list->rootIndex());
    if (!list->isVisible())
        state.invisible = true;
    // A row scrolled out of the viewport is offscreen, which is separate from invisible, the state
    // of a hidden list.
    if (!list->viewport()->rect().intersects(list->visualRect(index)))
        state.offscreen = true;
    if (list->selectionMode() != QAbstractItemView::NoSelection)
        state.selectable = true;
    state.focusable = true;
    if (isSelected())
        state.selected = true;
    // The same two conditions as in focusChild, so the item it returns also reports itself
    // focused.
    if (list->hasFocus() && list->currentIndex() == index)
        state.focused = true;
    return state;
}

void* ListItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

bool ListItemAccessible::isSelected() const {
    const QListView* list = view();
    // isValid comes first because it also rules out a null view before the selection model is
    // asked for.
    return isValid() && list->selectionModel() &&
           list->selectionModel()->isRowSelected(row_, list->rootIndex());
}

} // namespace vimtally
