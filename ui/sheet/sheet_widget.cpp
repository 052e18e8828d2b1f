#include "ui/sheet/sheet_widget.h"

#include "record/lifetime_fault.h"
#include "ui/accessible_updates.h"
#include "ui/sheet/in_place_editor.h"
#include "ui/sheet/sheet_keys.h"
#include "ui/text_codec.h"
#include "ui/whole_pixel_lines.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace vimtally {

SheetWidget::SheetWidget(Sheet& sheet, QWidget* parent)
    : QAbstractScrollArea(parent), sheet_(sheet), titleColor_(palette().color(QPalette::Button)) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    sheet_.addObserver(this);
    layout_.setShape(sheet_.colCount(), sheet_.rowCount(), sheet_.fixedCols(), sheet_.fixedRows());
    layout_.setViewSize(viewport()->size());
    updateScrollBars();
}

SheetWidget::~SheetWidget() {
    sheet_.removeObserver(this);
}

void SheetWidget::sheetDestroyed() {
    viewOutlivedPart("a sheet view", "the sheet");
}

void SheetWidget::setCellColor(const QColor& color) {
    if (color == cellColor_)
        return;
    cellColor_ = color;
    setEditorColor();
    viewport()->update();
}

void SheetWidget::setTitleColor(const QColor& color) {
    if (color == titleColor_)
        return;
    titleColor_ = color;
    viewport()->update();
}

void SheetWidget::setColWidth(int col, int width) {
    if (width == layout_.colWidth(col))
        return;
    layout_.setColWidth(col, width);
    layoutChanged();
}

InPlaceEditor* SheetWidget::ensureEditor() {
    if (editor_)
        return editor_;
    editor_ = new InPlaceEditor(viewport());
    editor_->hide();
    setEditorColor();
    connect(editor_, &QLineEdit::textEdited, this, &SheetWidget::storeEditorText);
    connect(editor_, &InPlaceEditor::keyHandedOver, this, &SheetWidget::moveByKey);
    return editor_;
}

void SheetWidget::setEditorColor() {
    if (!editor_)
        return;
    // The editor sits on a cell and should look like one.
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Base, cellColor_);
    editor_->setPalette(palette);
}

bool SheetWidget::isEditorVisible() const {
    return editor_ && !editor_->isHidden();
}

QLineEdit* SheetWidget::editor() const {
    return editor_;
}

QSize SheetWidget::sizeHint() const {
    // All columns, and the title row with up to sixteen rows below it.
    const int frame = 2 * frameWidth();
    const int rows = std::min(sheet_.rowCount(), sheet_.fixedRows() + 16);
    const int height = rows * (SheetLayout::rowHeight + SheetLayout::lineWidth);
    return {layout_.extent().width() + frame + verticalScrollBar()->sizeHint().width(),
            height + frame};
}

bool SheetWidget::event(QEvent* event) {
    // Every key press is offered as a shortcut first: another key came, so a held Shift or
    // Ctrl was not pressed alone.
    if (event->type() == QEvent::ShortcutOverride &&
        !isMovingModifier(static_cast<QKeyEvent*>(event)->key()))
        modifierAlone_ = 0;
    const bool handled = QAbstractScrollArea::event(event);
    // The platform draws the sunken frame in one-pixel lines, which a denser screen draws thin
    // and half a pixel off, leaving a stripe of what lies beneath; drawn again over it at the
    // normal density and doubled, it is the same frame at twice the size.
    if (event->type() == QEvent::Paint && frameWidth() > 0) {
        QPainter painter(this);
        drawAtNormalDensity(painter, frameRect(), [this](QPainter& normal) { drawFrame(&normal); });
    }
    return handled;
}

bool SheetWidget::focusNextPrevChild(bool) {
    // Tab and Shift+Tab move between cells, never to the next control: refused here, Qt hands
    // them to keyPressEvent. The in-place editor asks here too, through the viewport.
    return false;
}

void SheetWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setFont(font());
    const QRect damaged = event->rect();
    painter.fillRect(damaged, cellColor_);
    for (int row : layout_.visibleRows()) {
        for (int col : layout_.visibleCols()) {
            const QRect withLines = layout_.cellRectWithLines({col, row});
            if (!withLines.intersects(damaged))
                continue;
            painter.fillRect(withLines, lineColor_);
            drawCell(painter, {col, row}, layout_.cellRect({col, row}));
        }
    }
}

void SheetWidget::drawCell(QPainter& painter, CellPos cell, const QRect& rect) {
    const CellPos anchor = sheet_.anchor();
    const CellPos current = sheet_.current();
    const bool title = sheet_.isTitleCell(cell);
    const bool selected = !title && !sheet_.isParked() && cell != current &&
                          cell.col >= std::min(anchor.col, current.col) &&
                          cell.col <= std::max(anchor.col, current.col) &&
                          cell.row >= std::min(anchor.row, current.row) &&
                          cell.row <= std::max(anchor.row, current.row);
    const QColor fill = title      ? titleColor_
                        : selected ? palette().color(QPalette::Highlight)
                                   : cellColor_;
    const QColor ink = palette().color(selected ? QPalette::HighlightedText : QPalette::WindowText);
    painter.fillRect(rect, fill);
    painter.setPen(ink);
    // No Qt::TextShowMnemonic, so "&" is drawn as itself.
    painter.drawText(rect.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextSingleLine,
                     displayText(sheet_.cell(cell.col, cell.row)));
    if (cell == current && !title)
        drawDottedRect(painter, rect.adjusted(1, 1, -2, -2), ink);
}

void SheetWidget::resizeEvent(QResizeEvent*) {
    layout_.setViewSize(viewport()->size());
    layoutChanged();
}

void SheetWidget::scrollContentsBy(int, int) {
    syncViewPosition();
    hideEditor();
    viewport()->update();
}

void SheetWidget::mousePressEvent(QMouseEvent* event) {
    hideEditor();
    setFocus(Qt::MouseFocusReason);
    const CellPos cell = layout_.cellAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && isDayCell(cell)) {
        if (cell == sheet_.current())
            placeEditor();
        else
            moveTo(cell, true);
        emit clicked();
    }
    event->accept();
}

void SheetWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the left button's second press is a double-click; the others press again.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    hideEditor();
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void SheetWidget::mouseMoveEvent(QMouseEvent* event) {
    // Dragging selects nothing more than the pressed cell.
    event->accept();
}

void SheetWidget::mouseReleaseEvent(QMouseEvent* event) {
    placeEditor();
    emit released();
    event->accept();
}

void SheetWidget::keyPressEvent(QKeyEvent* event) {
    if (startsAccelerator(event->key(), event->modifiers())) {
        event->ignore(); // passed on, so the accelerator does its job
        return;
    }
    event->accept();
    if (isMovingModifier(event->key())) {
        if (!event->isAutoRepeat())
            modifierAlone_ = event->key();
        return;
    }
    modifierAlone_ = 0;
    moveByKey(event->key(), event->modifiers());
    // The character itself goes nowhere: placing the editor again on the parked sheet hides it.
    if (typesCharacter(event->key(), event->text()))
        placeEditor();
}

void SheetWidget::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat() || event->key() != modifierAlone_) {
        QAbstractScrollArea::keyReleaseEvent(event);
        return;
    }
    modifierAlone_ = 0;
    event->accept();
    moveByKey(event->key(), event->modifiers());
}

void SheetWidget::focusOutEvent(QFocusEvent* event) {
    modifierAlone_ = 0;
    QAbstractScrollArea::focusOutEvent(event);
}

void SheetWidget::moveByKey(int key, Qt::KeyboardModifiers modifiers) {
    const KeyView view{layout_.topRow(), layout_.lastRowInView(), layout_.rowsInView()};
    const CellPos target = keyTarget(sheet_, sheet_.current(), key, modifiers, view);
    moveTo(target, !modifiers.testFlag(Qt::ShiftModifier));
    emit clicked();
}

bool SheetWidget::isDayCell(CellPos cell) const {
    return sheet_.contains(cell) && !sheet_.isTitleCell(cell);
}

void SheetWidget::moveTo(CellPos cell, bool moveAnchor) {
    sheet_.moveCurrent(cell, !moveAnchor);
    scrollToShow(cell);
    placeEditor();
}

void SheetWidget::scrollToShow(CellPos cell) {
    verticalScrollBar()->setValue(layout_.topRowShowing(cell.row));
    horizontalScrollBar()->setValue(layout_.leftColShowing(cell.col));
}

void SheetWidget::placeEditor() {
    const CellPos cell = sheet_.current();
    const QRect rect = sheet_.contains(cell) ? layout_.cellRect(cell) : QRect();
    if (rect.isEmpty()) {
        hideEditor();
        return;
    }
    editorCell_ = cell;
    ensureEditor()->setGeometry(rect);
    editor_->setText(displayText(sheet_.cell(cell.col, cell.row)));
    editor_->selectAll();
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
}

void SheetWidget::hideEditor() {
    if (!isEditorVisible())
        return;
    // Taken first, or hiding the editor would pass the focus to the next control.
    if (window()->focusWidget() == editor_)
        setFocus(Qt::OtherFocusReason);
    editor_->hide();
    editorCell_ = {-1, -1};
}

void SheetWidget::storeEditorText(const QString& text) {
    sheet_.setCell(editorCell_.col, editorCell_.row, storedBytes(text));
}

void SheetWidget::layoutChanged() {
    updateScrollBars();
    if (isEditorVisible()) {
        const QRect rect = layout_.cellRect(editorCell_);
        if (rect.isEmpty())
            hideEditor();
        else
            editor_->setGeometry(rect);
    }
    viewport()->update();
}

void SheetWidget::updateScrollBars() {
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(sheet_.fixedRows(), layout_.maxTopRow());
    vertical->setPageStep(layout_.rowsInView());
    vertical->setSingleStep(1);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(sheet_.fixedCols(), layout_.maxLeftCol());
    horizontal->setPageStep(layout_.colsInView());
    horizontal->setSingleStep(1);
    syncViewPosition();
}

void SheetWidget::syncViewPosition() {
    layout_.setTopRow(verticalScrollBar()->value());
    layout_.setLeftCol(horizontalScrollBar()->value());
}

QRect SheetWidget::rangeRect(CellPos a, CellPos b) const {
    const int firstCol = std::max(0, std::min(a.col, b.col));
    const int lastCol = std::min(sheet_.colCount() - 1, std::max(a.col, b.col));
    const int firstRow = std::max(0, std::min(a.row, b.row));
    const int lastRow = std::min(sheet_.rowCount() - 1, std::max(a.row, b.row));
    QRect rect;
    if (firstCol > lastCol || firstRow > lastRow)
        return rect;
    for (int row : layout_.visibleRows()) {
        if (row < firstRow || row > lastRow)
            continue;
        for (int col : layout_.visibleCols())
            if (col >= firstCol && col <= lastCol)
                rect |= layout_.cellRectWithLines({col, row});
    }
    return rect;
}

void SheetWidget::cellChanged(CellPos cell) {
    viewport()->update(layout_.cellRectWithLines(cell));
    announceNameChange(this, accessibleIndex(cell));
    if (isEditorVisible() && cell == editorCell_) {
        const std::string& text = sheet_.cell(cell.col, cell.row);
        if (storedBytes(editor_->text()) != text)
            editor_->setText(displayText(text));
    }
}

void SheetWidget::shapeChanged() {
    layout_.setShape(sheet_.colCount(), sheet_.rowCount(), sheet_.fixedCols(), sheet_.fixedRows());
    // An editor left outside the sheet has no cell rectangle, so this hides it.
    layoutChanged();
    if (QAccessible::isActive()) {
        // The cells an assistive technology knows are gone; it asks again.
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&event);
    }
}

void SheetWidget::selectionChanged(CellPos oldAnchor, CellPos oldCurrent) {
    viewport()->update(rangeRect(oldAnchor, oldCurrent));
    viewport()->update(rangeRect(sheet_.anchor(), sheet_.current()));
    announceCurrentCell();
}

// The keyboard is on the current cell while it lies in the sheet; parked, on the sheet itself,
// which Qt announces.
void SheetWidget::announceCurrentCell() {
    const CellPos current = sheet_.current();
    if (!QAccessible::isActive() || !isDayCell(current))
        return;
    const QWidget* focused = QApplication::focusWidget();
    if (focused != this && !isAncestorOf(focused))
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(accessibleIndex(current));
    QAccessible::updateAccessibility(&event);
}

} // namespace vimtally
