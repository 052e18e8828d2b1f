#include "ui/accessibility/sheet_accessible.h"

#include "ui/sheet/sheet_widget.h"
#include "ui/text_codec.h"

#include <QApplication>
#include <QTabWidget>
#include <algorithm>

namespace vimtally {

namespace {

// "&&" reads as "&"; any other "&" only marks the letter after it.
QString withoutMnemonic(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && ++i >= text.size())
            break;
        plain.append(text[i]);
    }
    return plain;
}

// The label of the tab on whose page the widget stands, if any.
QString tabLabelOf(QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(up);
        if (!tabs)
            continue;
        for (QWidget* page = widget; page && page != tabs; page = page->parentWidget())
            if (const int index = tabs->indexOf(page); index >= 0)
                return withoutMnemonic(tabs->tabText(index));
        break;
    }
    return {};
}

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

SheetAccessible::~SheetAccessible() {
    forgetCells();
}

SheetWidget* SheetAccessible::sheetWidget() const {
    return static_cast<SheetWidget*>(widget());
}

void SheetAccessible::forgetCells() {
    for (QAccessible::Id id : std::as_const(cellIds_))
        QAccessible::deleteAccessibleInterface(id);
    cellIds_.clear();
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
    if (index < 0 || index >= childCount())
        return nullptr;
    return cell({index % cols, index / cols});
}

QAccessibleInterface* SheetAccessible::cell(CellPos pos) const {
    if (!sheetWidget()->sheet().contains(pos))
        return nullptr;
    const QPoint key(pos.col, pos.row);
    if (const QAccessible::Id id = cellIds_.value(key))
        return QAccessible::accessibleInterface(id);
    auto* made = new SheetCellAccessible(sheetWidget(), pos);
    cellIds_.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

int SheetAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* sheetCell = dynamic_cast<const SheetCellAccessible*>(child);
    if (!sheetCell || sheetCell->sheetWidget() != sheetWidget() || !sheetCell->isValid())
        return -1;
    return sheetWidget()->accessibleIndex(sheetCell->position());
}

QAccessibleInterface* SheetAccessible::childAt(int x, int y) const {
    const QWidget* viewport = sheetWidget()->viewport();
    const QPoint pos = viewport->mapFromGlobal(QPoint(x, y));
    if (!viewport->rect().contains(pos))
        return nullptr;
    return cell(sheetWidget()->cellAt(pos));
}

bool SheetAccessible::hasKeyboard() const {
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == widget() || widget()->isAncestorOf(focused));
}

QAccessibleInterface* SheetAccessible::focusChild() const {
    const Sheet& sheet = sheetWidget()->sheet();
    const CellPos current = sheet.current();
    if (!hasKeyboard() || !sheet.contains(current) || sheet.isTitleCell(current))
        return nullptr;
    return cell(current);
}

void* SheetAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* SheetAccessible::cellAt(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return nullptr;
    const Sheet& sheet = sheetWidget()->sheet();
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

SheetAccessible::Range SheetAccessible::selectedRange() const {
    const Sheet& sheet = sheetWidget()->sheet();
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
    return titlesJoined(sheet, {column + sheet.fixedCols(), 0}, {0, 1}, sheet.fixedRows());
}

QString SheetAccessible::rowDescription(int row) const {
    const Sheet& sheet = sheetWidget()->sheet();
    return titlesJoined(sheet, {0, row + sheet.fixedRows()}, {1, 0}, sheet.fixedCols());
}

// A column is selected when the range runs down all of it; a row, across all of it.
QList<int> SheetAccessible::selectedColumns() const {
    const Sheet& sheet = sheetWidget()->sheet();
    const Range range = selectedRange();
    QList<int> columns;
    if (range.empty() || range.first.row != sheet.fixedRows() ||
        range.last.row != sheet.rowCount() - 1)
        return columns;
    for (int col = range.first.col; col <= range.last.col; ++col)
        columns.append(col - sheet.fixedCols());
    return columns;
}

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
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
        forgetCells();
}

SheetCellAccessible::SheetCellAccessible(SheetWidget* sheet, CellPos cell)
    : sheet_(sheet), cell_(cell) {}

bool SheetCellAccessible::isValid() const {
    return sheet_ && sheet_->sheet().contains(cell_);
}

QWindow* SheetCellAccessible::window() const {
    return sheet_ ? sheet_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* SheetCellAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(sheet_.data());
}

SheetAccessible* SheetCellAccessible::sheetTable() const {
    return dynamic_cast<SheetAccessible*>(parent());
}

bool SheetCellAccessible::isTitle() const {
    return sheet_ && sheet_->sheet().isTitleCell(cell_);
}

QString SheetCellAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !isValid())
        return {};
    return displayText(sheet_->sheet().cell(cell_.col, cell_.row));
}

QRect SheetCellAccessible::rect() const {
    if (!isValid())
        return {};
    const QRect local = sheet_->cellRect(cell_);
    if (local.isEmpty())
        return {};
    return QRect(sheet_->viewport()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role SheetCellAccessible::role() const {
    if (!isValid())
        return QAccessible::Cell;
    const Sheet& sheet = sheet_->sheet();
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
    if (!sheet_->isVisible())
        state.invisible = true;
    if (sheet_->cellRect(cell_).isEmpty())
        state.offscreen = true;
    if (isTitle()) {
        state.readOnly = true;
        return state;
    }
    state.focusable = true;
    state.selectable = true;
    const SheetAccessible* table = sheetTable();
    if (isSelected())
        state.selected = true;
    if (table && cell_ == sheet_->sheet().current() && table->hasKeyboard())
        state.focused = true;
    return state;
}

// A title cell heads a row or column; only the cells below and right of the titles are table
// cells, as with Qt's own header cells.
void* SheetCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface && isValid() && !isTitle())
        return static_cast<QAccessibleTableCellInterface*>(this);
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
    for (int row = 0; row < sheet_->sheet().fixedRows(); ++row)
        headers.append(table->cell({cell_.col, row}));
    return headers;
}

QList<QAccessibleInterface*> SheetCellAccessible::rowHeaderCells() const {
    QList<QAccessibleInterface*> headers;
    const SheetAccessible* table = sheetTable();
    if (!table || isTitle())
        return headers;
    for (int col = 0; col < sheet_->sheet().fixedCols(); ++col)
        headers.append(table->cell({col, cell_.row}));
    return headers;
}

int SheetCellAccessible::columnIndex() const {
    return sheet_ ? cell_.col - sheet_->sheet().fixedCols() : -1;
}

int SheetCellAccessible::rowIndex() const {
    return sheet_ ? cell_.row - sheet_->sheet().fixedRows() : -1;
}

} // namespace vimtally
