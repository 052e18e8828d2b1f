/*
 * Presents a sheet as an accessible table and each of its cells as an object of its own. Two
 * numberings meet here: sheet positions count the title rows and columns, while table rows and
 * columns start at the first cell past them, so the fixed counts are added on the way in and taken
 * off on the way out. Cell objects are handed out through cell(), keyed by position, and hold no
 * content: they ask the sheet at each call and reach the table through parent(). Selection
 * queries, the cells' own included, rest on selectedRange().
 */
#include "ui/accessibility/sheet_accessible.h"

#include "ui/accessibility/sheet_editor_accessible.h"
#include "ui/accessibility/widget_texts.h"
#include "ui/sheet/in_place_editor.h"
#include "ui/sheet/sheet_widget.h"
#include "ui/text_codec.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

namespace vimtally {

namespace {

// Scrolls the sheet by its scroll bars, as a user would, until the cell is in view.
void scrollIntoView(SheetWidget* sheet, CellPos cell) {
    if (!sheet->cellRect(cell).isEmpty())
        return;
    // The row comes first, and the column is scrolled only if the cell still has no rectangle, so
    // a cell that is merely too far down does not shift the sheet sideways.
    sheet->verticalScrollBar()->setValue(cell.row);
    if (sheet->cellRect(cell).isEmpty())
        sheet->horizontalScrollBar()->setValue(cell.col);
}

// Walks count cells from first, adding step each time. A CellPos is column then row, so a step of
// {0, 1} goes down a column's titles and {1, 0} goes along a row's. Empty titles are left out, so
// the joined text has no doubled blanks.
QString titlesJoined(const Sheet& sheet, CellPos first, CellPos step, int count) {
    QStringList titles;
    for (int i = 0; i < count; ++i) {
        const QString title =
            displayText(sheet.cell(first.col + i * step.col, first.row + i * step.row));
        if (!title.isEmpty())
            titles.append(title);
    }
    return titles.join(QLatin1Char(' '));
}

} // namespace

SheetAccessible::SheetAccessible(SheetWidget* sheet)
    : QAccessibleWidget(sheet, QAccessible::Table) {}

SheetWidget* SheetAccessible::sheetWidget() const {
    return static_cast<SheetWidget*>(widget());
}

// A sheet has no caption of its own: it is named after its page.
QString SheetAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return tabLabelOf(widget());
    return QAccessibleWidget::text(t);
}

int SheetAccessible::childCount() const {
    const Sheet& sheet = sheetWidget()->sheet();
    return sheet.rowCount() * sheet.colCount();
}

QAccessibleInterface* SheetAccessible::child(int index) const {
    const int cols = sheetWidget()->sheet().colCount();
    // This check also covers a sheet without columns: childCount() is then 0, every index is
    // turned away, and the division by cols below is not reached. With 5 columns, index 7 is
    // column 2 of row 1.
    if (index < 0 || index >= childCount())
        return nullptr;
    return cell({index % cols, index / cols});
}

QAccessibleInterface* SheetAccessible::cell(CellPos pos) const {
    if (!sheetWidget()->sheet().contains(pos))
        return nullptr;
    return cells_.part(QPoint(pos.col, pos.row),
                       [this, pos] { return new SheetCellAccessible(sheetWidget(), pos); });
}

// The in-place editor reads as the cell it stands on, under that cell's index.
int SheetAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Stays outside the sheet unless the child proves to be a cell or editor of this very sheet.
    // The sheet widgets are compared because a cell of another sheet could have a position that
    // exists here too, and would get a wrong index.
    CellPos pos{-1, -1};
    if (const auto* sheetCell = dynamic_cast<const SheetCellAccessible*>(child);
        sheetCell && sheetCell->sheetWidget() == sheetWidget())
        pos = sheetCell->position();
    else if (const auto* editor = dynamic_cast<const SheetEditorAccessible*>(child);
             editor && editor->sheetWidget() == sheetWidget())
        pos = editor->cell();
    if (!sheetWidget()->sheet().contains(pos))
        return -1;
    return sheetWidget()->accessibleIndex(pos);
}

QAccessibleInterface* SheetAccessible::childAt(int x, int y) const {
    const QWidget* viewport = sheetWidget()->viewport();
    // Cells are drawn on the viewport, so the point is mapped to it and not to the sheet widget,
    // whose frame and scroll bars lie outside it.
    const QPoint pos = viewport->mapFromGlobal(QPoint(x, y));
    if (!viewport->rect().contains(pos))
        return nullptr;
    return cell(sheetWidget()->cellAt(pos));
}

bool SheetAccessible::hasKeyboard() const {
    const QWidget* focused = QApplication::focusWidget();
    // A focused descendant counts as well: while the in-place editor has the keyboard, the sheet
    // widget itself does not.
    return focused && (focused == widget() || widget()->isAncestorOf(focused));
}

QAccessibleInterface* SheetAccessible::focusChild() const {
    const Sheet& sheet = sheetWidget()->sheet();
    const CellPos cursor = sheetWidget()->cursorCell();
    if (!hasKeyboard() || !sheet.contains(cursor) || sheet.isTitleCell(cursor))
        return nullptr;
    return cell(cursor);
}

void* SheetAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* SheetAccessible::cellAt(int row, int column) const {
    // A place outside the table is caught before the offsets are added. Otherwise a row of -1
    // would become the last title row and give a header as if it were a table cell.
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return noCell_.part(0, [this] { return new NoCellAccessible(sheetWidget()); });
    const Sheet& sheet = sheetWidget()->sheet();
    // With 2 fixed rows and 1 fixed column, row 0 and column 0 of the table are the sheet position
    // {1, 2}.
    return cell({column + sheet.fixedCols(), row + sheet.fixedRows()});
}

int SheetAccessible::columnCount() const {
    const Sheet& sheet = sheetWidget()->sheet();
    return sheet.colCount() - sheet.fixedCols();
}

int SheetAccessible::rowCount() const {
    const Sheet& sheet = sheetWidget()->sheet();
    return sheet.rowCount() - sheet.fixedRows();
}

// Puts the corners in order, whichever way the range was drawn, and trims it to the cells past the
// titles. With one fixed row and column in a sheet of 8 columns and 10 rows, an anchor of {5, 3}
// and a current cell of {2, 0} give {2, 1} to {5, 3}.
SheetAccessible::Range SheetAccessible::selectedRange() const {
    const Sheet& sheet = sheetWidget()->sheet();
    // The last corner lies before the first, so empty() is true and contains() is false for every
    // cell; callers need no separate test for a parked sheet.
    if (sheet.isParked())
        return {{0, 0}, {-1, -1}};
    const CellPos a = sheet.anchor();
    const CellPos b = sheet.current();
    return {{std::max(std::min(a.col, b.col), sheet.fixedCols()),
             std::max(std::min(a.row, b.row), sheet.fixedRows())},
            {std::min(std::max(a.col, b.col), sheet.colCount() - 1),
             std::min(std::max(a.row, b.row), sheet.rowCount() - 1)}};
}

int SheetAccessible::selectedCellCount() const {
    const Range range = selectedRange();
    if (range.empty())
        return 0;
    // Both ends belong to the range, hence the added ones: {2, 1} to {5, 3} is 4 columns by 3
    // rows, 12 cells.
    return (range.last.col - range.first.col + 1) * (range.last.row - range.first.row + 1);
}

QList<QAccessibleInterface*> SheetAccessible::selectedCells() const {
    const Range range = selectedRange();
    QList<QAccessibleInterface*> cells;
    if (range.empty())
        return cells;
    for (int row = range.first.row; row <= range.last.row; ++row)
        for (int col = range.first.col; col <= range.last.col; ++col)
            cells.append(cell({col, row}));
    return cells;
}

QString SheetAccessible::columnDescription(int column) const {
    const Sheet& sheet = sheetWidget()->sheet();
    if (column < 0 || column >= sheet.colCount() - sheet.fixedCols())
        return {};
    // The column's titles stand in the fixed rows, so the walk starts at row 0 and goes down
    // fixedRows() cells.
    return titlesJoined(sheet, {column + sheet.fixedCols(), 0}, {0, 1}, sheet.fixedRows());
}

QString SheetAccessible::rowDescription(int row) const {
    const Sheet& sheet = sheetWidget()->sheet();
    if (row < 0 || row >= sheet.rowCount() - sheet.fixedRows())
        return {};
    return titlesJoined(sheet, {0, row + sheet.fixedRows()}, {1, 0}, sheet.fixedCols());
}

// A column is selected when the range runs down all of it; a row, across all of it.
QList<int> SheetAccessible::selectedColumns() const {
    const Sheet& sheet = sheetWidget()->sheet();
    const Range range = selectedRange();
    QList<int> columns;
    // The range is already trimmed to the cells past the titles, so a column marked from its title
    // down still starts at fixedRows() and counts as whole.
    if (range.empty() || range.first.row != sheet.fixedRows() ||
        range.last.row != sheet.rowCount() - 1)
        return columns;
    for (int col = range.first.col; col <= range.last.col; ++col)
        columns.append(col - sheet.fixedCols());
    return columns;
}

// Mirrors selectedColumns(): the range must reach from the first column past the titles to the
// last one. The numbers returned are table rows, with the fixed rows taken off.
QList<int> SheetAccessible::selectedRows() const {
    const Sheet& sheet = sheetWidget()->sheet();
    const Range range = selectedRange();
    QList<int> rows;
    if (range.empty() || range.first.col != sheet.fixedCols() ||
        range.last.col != sheet.colCount() - 1)
        return rows;
    for (int row = range.first.row; row <= range.last.row; ++row)
        rows.append(row - sheet.fixedRows());
    return rows;
}

bool SheetAccessible::isColumnSelected(int column) const {
    return selectedColumns().contains(column);
}

bool SheetAccessible::isRowSelected(int row) const {
    return selectedRows().contains(row);
}

// A cell's text changes in place and is announced by the sheet; a new shape makes every cell
// known so far stale.
void SheetAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
    // A cell object reads its text from the sheet when asked, so it stays right through a change
    // of data and a reader can keep the object it holds.
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
        cells_.clear();
}

SheetCellAccessible::SheetCellAccessible(SheetWidget* sheet, CellPos cell)
    : WidgetPartAccessible(sheet), cell_(cell) {}

SheetWidget* SheetCellAccessible::sheetWidget() const {
    return static_cast<SheetWidget*>(widget());
}

// The widget may be gone, or the sheet may have shrunk since this object was made. The queries
// that read the sheet's content test this first, directly or through isDayCell().
bool SheetCellAccessible::isValid() const {
    return sheetWidget() && sheetWidget()->sheet().contains(cell_);
}

SheetAccessible* SheetCellAccessible::sheetTable() const {
    // Gives null when the parent is missing or is not a sheet's table, so callers test the result
    // before using it.
    return dynamic_cast<SheetAccessible*>(parent());
}

bool SheetCellAccessible::isTitle() const {
    return isValid() && sheetWidget()->sheet().isTitleCell(cell_);
}

bool SheetCellAccessible::isDayCell() const {
    // Not simply the opposite of isTitle(): a cell that is no longer valid is neither a title nor
    // a day cell.
    return isValid() && !isTitle();
}

// What the cell shows. A cell that shows nothing reads as one blank, as a cell loaded empty
// already does: a reader's review of the screen passes over an object with no name at all,
// and the cell could not be reached there to be read or clicked. A day cell is described by
// its item and day ("Beans, TUE"), which readers add when they speak the cell as an object.
QString SheetCellAccessible::text(QAccessible::Text t) const {
    if (!isValid())
        return {};
    const Sheet& sheet = sheetWidget()->sheet();
    if (t == QAccessible::Name) {
        const QString shown = displayText(sheet.cell(cell_.col, cell_.row));
        return shown.isEmpty() ? QStringLiteral(" ") : shown;
    }
    if (t == QAccessible::Description && isDayCell()) {
        const SheetAccessible* table = sheetTable();
        if (!table)
            return {};
        // The descriptions take table numbers, which rowIndex() and columnIndex() give, not the
        // sheet position in cell_.
        QStringList parts{table->rowDescription(rowIndex()),
                          table->columnDescription(columnIndex())};
        // A null QString equals an empty one, so this drops whichever description is empty and no
        // stray comma is left.
        parts.removeAll(QString());
        return parts.join(QStringLiteral(", "));
    }
    return {};
}

QRect SheetCellAccessible::rect() const {
    if (!isValid())
        return {};
    return onScreen(sheetWidget()->viewport(), sheetWidget()->cellRect(cell_));
}

QAccessible::Role SheetCellAccessible::role() const {
    if (!isValid())
        return QAccessible::Cell;
    const Sheet& sheet = sheetWidget()->sheet();
    // Rows are tested first, so a corner cell, in both a fixed row and a fixed column, reads as a
    // column header.
    if (cell_.row < sheet.fixedRows())
        return QAccessible::ColumnHeader;
    if (cell_.col < sheet.fixedCols())
        return QAccessible::RowHeader;
    return QAccessible::Cell;
}

QAccessible::State SheetCellAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    if (!sheetWidget()->isVisible())
        state.invisible = true;
    if (sheetWidget()->cellRect(cell_).isEmpty())
        state.offscreen = true;
    if (isTitle()) {
        state.readOnly = true;
        // Title cells leave here, so they are never offered as focusable or selectable, in keeping
        // with focusChild() and selectedRange(), which pass them over.
        return state;
    }
    state.focusable = true;
    state.selectable = true;
    const SheetAccessible* table = sheetTable();
    if (isSelected())
        state.selected = true;
    // The cursor cell alone is not enough: without the keyboard in the sheet, a cell would claim
    // the focus while another widget has it.
    if (table && cell_ == sheetWidget()->cursorCell() && table->hasKeyboard())
        state.focused = true;
    return state;
}

// A title cell heads a row or column; only the cells below and right of the titles are table
// cells, as with Qt's own header cells.
void* SheetCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The casts matter: the result travels as a void pointer, and each of these bases sits at its
    // own address within the object. Title cells do get the action interface, but actionNames() is
    // empty for them.
    if (type == QAccessible::TableCellInterface && isDayCell())
        return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

bool SheetCellAccessible::isSelected() const {
    const SheetAccessible* table = sheetTable();
    return table && !isTitle() && table->selectedRange().contains(cell_);
}

QList<QAccessibleInterface*> SheetCellAccessible::columnHeaderCells() const {
    QList<QAccessibleInterface*> headers;
    const SheetAccessible* table = sheetTable();
    if (!table || isTitle())
        return headers;
    // The headers come from the same column, top row first, and through table->cell(), so they are
    // the table's own children and not separate objects.
    for (int row = 0; row < sheetWidget()->sheet().fixedRows(); ++row)
        headers.append(table->cell({cell_.col, row}));
    return headers;
}

QList<QAccessibleInterface*> SheetCellAccessible::rowHeaderCells() const {
    QList<QAccessibleInterface*> headers;
    const SheetAccessible* table = sheetTable();
    if (!table || isTitle())
        return headers;
    for (int col = 0; col < sheetWidget()->sheet().fixedCols(); ++col)
        headers.append(table->cell({col, cell_.row}));
    return headers;
}

// Counted from the first column past the titles, so a title cell gets a negative number: with 2
// fixed columns, column 0 gives -2.
int SheetCellAccessible::columnIndex() const {
    return sheetWidget() ? cell_.col - sheetWidget()->sheet().fixedCols() : -1;
}

int SheetCellAccessible::rowIndex() const {
    return sheetWidget() ? cell_.row - sheetWidget()->sheet().fixedRows() : -1;
}

// A mouse can press only a day cell of a sheet on screen.
QStringList SheetCellAccessible::actionNames() const {
    if (!isDayCell() || !sheetWidget()->isVisible() || !sheetWidget()->isEnabled())
        return {};
    return {pressAction()};
}

void SheetCellAccessible::doAction(const QString& actionName) {
    // The action is checked again at the call, as the sheet may have been hidden, disabled or
    // reshaped since the reader asked for the names.
    if (actionName != pressAction() || !actionNames().contains(actionName))
        return;
    SheetWidget* sheet = sheetWidget();
    scrollIntoView(sheet, cell_);
    QWidget* viewport = sheet->viewport();
    // Cut to the viewport so that the press lands on a part that shows. A cell 40 wide at x 90 in
    // a viewport 100 wide has its own centre at 109, out of view; the part in view has it at 94.
    const QRect shown = sheet->cellRect(cell_) & viewport->rect();
    if (shown.isEmpty())
        return;
    // Posted, so that the reader's call returns at once and the press and release come from the
    // event loop in turn, as the mouse's do.
    const QPointF at = shown.center();
    const QPointF global = viewport->mapToGlobal(at);
    // postEvent takes ownership of the events, so they are made with new and not deleted here.
    // Both go to the same receiver with the same priority, which keeps the press ahead of the
    // release.
    QCoreApplication::postEvent(viewport,
                                new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(viewport,
                                new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

} // namespace vimtally
