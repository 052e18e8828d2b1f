/*
 * Paints the cells in view and turns mouse and key input into calls on the sheet, with one line
 * edit laid over the cell being edited. Input changes the sheet first; the sheet then reports back
 * through the observer methods, which repaint, correct the editor's text and tell assistive
 * technology. The scroll bars hold the view's position and the layout gets a copy, so scrolling
 * goes through the bars. A scroll hides the editor, so a cell is brought into view before the
 * editor is placed on it.
 */
#include "ui/sheet/sheet_widget.h"

#include "record/lifetime_fault.h"
#include "record/sheet_rules.h"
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
#include <utility>

namespace vimtally {

SheetWidget::SheetWidget(Sheet& sheet, QWidget* parent)
    : QAbstractScrollArea(parent), sheet_(sheet), titleColor_(palette().color(QPalette::Button)) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    sheet_.addObserver(this);
    // The scroll ranges are worked out from the layout, so its shape and view size have to be set
    // before updateScrollBars().
    layout_.setShape(sheet_.colCount(), sheet_.rowCount(), sheet_.fixedCols(), sheet_.fixedRows());
    layout_.setViewSize(viewport()->size());
    updateScrollBars();
}

SheetWidget::~SheetWidget() {
    sheet_.removeObserver(this);
}

// The view keeps a reference to the sheet and its destructor still calls it, so the sheet has to
// outlive the view.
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

// The editor is a child of the viewport, so cell rectangles serve unchanged as its geometry and Qt
// deletes it with its parent. Its textEdited signal comes from the user's typing and not from
// setText(), so placeEditor() and cellChanged() can fill it without writing back to the sheet.
InPlaceEditor* SheetWidget::ensureEditor() {
    if (editor_)
        return editor_;
    editor_ = new InPlaceEditor(viewport());
    // Hidden explicitly, or a parent shown later would show it too.
    editor_->hide();
    setEditorColor();
    connect(editor_, &QLineEdit::textEdited, this, &SheetWidget::storeEditorText);
    connect(editor_, &InPlaceEditor::keyHandedOver, this, &SheetWidget::editorHandedOver);
    // Enter ends an edit, as in any table.
    connect(editor_, &QLineEdit::returnPressed, this, &SheetWidget::hideEditor);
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
    // isHidden() stays false while a parent is hidden, so an editor open on a page that is turned
    // away still counts as open.
    return editor_ && !editor_->isHidden();
}

QLineEdit* SheetWidget::editor() const {
    return editor_;
}

QSize SheetWidget::sizeHint() const {
    // All columns, and the title row with up to sixteen rows below it.
    const int frame = 2 * frameWidth();
    const int rows = std::min(sheet_.rowCount(), sheet_.fixedRows() + 16);
    // A row takes 24 + 2 = 26 pixels: with one title row and plenty of items, 17 rows make 442
    // pixels, while a sheet of 5 rows asks for 130.
    const int height = rows * (SheetLayout::rowHeight + SheetLayout::lineWidth);
    return {layout_.extent().width() + frame + verticalScrollBar()->sizeHint().width(),
            height + frame};
}

bool SheetWidget::event(QEvent* event) {
    // Undo and redo are the sheet's own while it has the keyboard, whatever else answers them.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (historyKey(key->key(), key->modifiers()) != HistoryKey::None) {
            // Accepting the override makes Qt send the key on as an ordinary press, which reaches
            // stepHistory() through keyPressEvent().
            event->accept();
            return true;
        }
    }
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

void SheetWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setFont(font());
    const QRect damaged = event->rect();
    // Covers the area beyond the last cell as well, which the loops below do not reach.
    painter.fillRect(damaged, cellColor_);
    for (int row : layout_.visibleRows()) {
        for (int col : layout_.visibleCols()) {
            const QRect withLines = layout_.cellRectWithLines({col, row});
            if (!withLines.intersects(damaged))
                continue;
            // Fills the cell and its lines in the line colour; drawCell() then paints over the
            // cell itself. A 70 by 24 cell fills 72 by 26, leaving two pixels of line on the right
            // and below.
            painter.fillRect(withLines, lineColor_);
            drawCell(painter, {col, row}, layout_.cellRect({col, row}));
        }
    }
}

void SheetWidget::drawCell(QPainter& painter, CellPos cell, const QRect& rect) {
    const CellPos anchor = sheet_.anchor();
    const CellPos current = sheet_.current();
    const bool title = sheet_.isTitleCell(cell);
    // The selection is the rectangle between anchor and current, whichever comes first, less the
    // current cell, which gets the dotted frame instead. With the anchor at column 2 and the
    // current cell at column 4 of one row, columns 2 and 3 are highlighted.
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
    if (cell == cursorCell() && showsCursor()) {
        // Two whole pixels inside the cell's lines, so a denser screen doubles them in place.
        const QColor mark = palette().color(QPalette::Highlight);
        // The side strips run between the top and bottom ones without overlapping: in a cell 24
        // high, those take pixel rows 0-1 and 22-23, and the sides take 2-21.
        const QRect inner = rect.adjusted(2, 2, -2, -2);
        painter.fillRect(rect.left(), rect.top(), rect.width(), 2, mark);
        painter.fillRect(rect.left(), rect.bottom() - 1, rect.width(), 2, mark);
        painter.fillRect(rect.left(), inner.top(), 2, inner.height(), mark);
        painter.fillRect(rect.right() - 1, inner.top(), 2, inner.height(), mark);
    }
}

// Worked out again on each call, so a change in which rows name items takes effect without
// touching cursor_. The result can lie outside the sheet, so callers check it before use.
CellPos SheetWidget::cursorCell() const {
    return cursorOnItems(sheet_, cursor_);
}

void SheetWidget::setCursorCell(CellPos cell) {
    // Marks the old cell for repainting while cursor_ still names it; the second call marks the
    // new one, after the scroll has settled where it lies.
    updateCursorCell();
    cursor_ = cursorOnItems(sheet_, cell);
    if (!sheet_.contains(cursor_))
        return;
    scrollToShow(cursor_);
    updateCursorCell();
    announceFocusedCell();
}

// Focus in a child, such as the editor, counts as focus here.
bool SheetWidget::showsCursor() const {
    const QWidget* focused = QApplication::focusWidget();
    return keyboardInUse_ && focused && (focused == this || isAncestorOf(focused));
}

void SheetWidget::updateCursorCell() {
    const CellPos cell = cursorCell();
    if (sheet_.contains(cell))
        viewport()->update(layout_.cellRectWithLines(cell));
}

void SheetWidget::resizeEvent(QResizeEvent*) {
    layout_.setViewSize(viewport()->size());
    layoutChanged();
}

// The bars count rows and columns, not pixels, so the distances are ignored and the whole viewport
// is redrawn. The editor would stay behind while its cell moved, so it is hidden.
void SheetWidget::scrollContentsBy(int, int) {
    syncViewPosition();
    hideEditor();
    viewport()->update();
}

void SheetWidget::mousePressEvent(QMouseEvent* event) {
    hideEditor();
    setFocus(Qt::MouseFocusReason);
    // Cleared after setFocus(), because gaining the focus can itself set the flag when the window
    // is marked for keyboard use.
    if (keyboardInUse_) {
        updateCursorCell();
        keyboardInUse_ = false;
    }
    const CellPos cell = layout_.cellAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && isDayCell(cell)) {
        // The keyboard goes on from a pressed cell of the items.
        if (namesItem(sheet_, cell.row))
            cursor_ = cell;
        // Pressing the current cell again just reopens the editor: the sheet is not asked to move
        // and nothing is recorded in the history. Either way clicked() follows.
        if (cell == sheet_.current())
            placeEditor(cell);
        else
            moveTo(cell);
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
    const CellPos cell = layout_.cellAt(event->position().toPoint());
    // This second press neither moves the sheet nor emits clicked(); it leaves the cell for
    // mouseReleaseEvent(), since the release places the editor on the current cell first.
    if (isDayCell(cell))
        editOnRelease_ = cell;
    event->accept();
}

void SheetWidget::mouseMoveEvent(QMouseEvent* event) {
    // Dragging selects nothing more than the pressed cell.
    event->accept();
}

void SheetWidget::mouseReleaseEvent(QMouseEvent* event) {
    placeEditor(sheet_.current());
    emit released();
    // Done after released(), so the editor shows the text as the connected slots left it. The
    // exchange clears the cell, so the next release does not open it again.
    if (sheet_.contains(editOnRelease_))
        placeEditor(std::exchange(editOnRelease_, {-1, -1}));
    event->accept();
}

void SheetWidget::keyPressEvent(QKeyEvent* event) {
    if (startsAccelerator(event->key(), event->modifiers())) {
        event->ignore(); // passed on, so the accelerator does its job
        return;
    }
    event->accept();
    if (!keyboardInUse_) {
        keyboardInUse_ = true;
        updateCursorCell();
    }
    if (stepHistory(event->key(), event->modifiers())) {
        // taken back or made again
    } else if (pressesCell(event->key(), event->modifiers())) {
        // A key held down presses the cell once; its repeats are swallowed.
        if (!event->isAutoRepeat())
            pressCursorCell();
    } else if (event->key() == Qt::Key_F2 && sheet_.contains(cursorCell())) {
        // A cell out of view has no rectangle to place the editor on. The editor opens on the
        // cursor's cell without making it the sheet's current cell.
        scrollToShow(cursorCell());
        placeEditor(cursorCell());
    } else {
        // Any other key moves the cursor or does nothing; typing never reaches a cell.
        moveCursorByKey(event->key(), event->modifiers());
    }
}

void SheetWidget::focusInEvent(QFocusEvent* event) {
    // Tab brings the keyboard here, and so does a page turned by Ctrl+Tab after Tab was used:
    // Qt marks the window while its focus moves by the keyboard.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        window()->testAttribute(Qt::WA_KeyboardFocusChange))
        keyboardInUse_ = true;
    updateCursorCell();
    QAbstractScrollArea::focusInEvent(event);
    announceFocusedCell();
}

void SheetWidget::focusOutEvent(QFocusEvent* event) {
    updateCursorCell();
    QAbstractScrollArea::focusOutEvent(event);
}

void SheetWidget::moveCursorByKey(int key, Qt::KeyboardModifiers modifiers) {
    const CellPos from = cursorCell();
    if (!sheet_.contains(from))
        return;
    const KeyView view{layout_.topRow(), layout_.lastRowInView(), layout_.rowsInView()};
    const CellPos to = cursorTarget(sheet_, from, key, modifiers, view);
    // Called even when the key led nowhere, which brings a cursor that was scrolled away back into
    // view; cursorMoved() is kept for a real move.
    setCursorCell(to);
    if (to != from)
        emit cursorMoved(to);
}

void SheetWidget::pressCursorCell() {
    const CellPos cell = cursorCell();
    if (!sheet_.contains(cell))
        return;
    hideEditor();
    // Same order as with the mouse: the sheet moves first, then clicked(), then released().
    pressCell(cell);
    scrollToShow(cell);
    emit clicked();
    emit released();
}

void SheetWidget::pressCell(CellPos cell) {
    // Copied before the move, because moving can run code that writes into this very cell. That
    // code may also change the sheet's shape, hence the check before the cell is read again.
    std::string before = sheet_.cell(cell.col, cell.row);
    sheet_.moveCurrent(cell);
    if (sheet_.contains(cell))
        history_.record(cell, std::move(before), sheet_.cell(cell.col, cell.row));
}

bool SheetWidget::stepHistory(int key, Qt::KeyboardModifiers modifiers) {
    const HistoryKey step = historyKey(key, modifiers);
    if (step == HistoryKey::None)
        return false;
    const bool undo = step == HistoryKey::Undo;
    hideEditor();
    const std::optional<CellPos> cell = undo ? history_.undo(sheet_) : history_.redo(sheet_);
    // With nothing to take back the key still counts as handled, so it does not go on to move the
    // cursor.
    if (!cell)
        return true;
    scrollToShow(*cell);
    // The cursor keeps to rows that name an item, so it may settle on another cell than the
    // changed one; the signals carry the changed cell.
    setCursorCell(*cell);
    if (undo)
        emit undone(*cell);
    else
        emit redone(*cell);
    return true;
}

void SheetWidget::editorHandedOver(int key, Qt::KeyboardModifiers modifiers) {
    hideEditor(); // the focus is back on the sheet
    if (stepHistory(key, modifiers))
        return;
    // Backtab and Tab with Shift both go backwards; plain Tab goes forwards. The step starts from
    // the sheet, which is why the editor had to give up the focus first.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        focusNextPrevChild(key == Qt::Key_Tab && !modifiers.testFlag(Qt::ShiftModifier));
    else
        moveCursorByKey(key, modifiers);
}

bool SheetWidget::isDayCell(CellPos cell) const {
    return sheet_.contains(cell) && !sheet_.isTitleCell(cell);
}

void SheetWidget::moveTo(CellPos cell) {
    pressCell(cell);
    scrollToShow(cell);
    placeEditor(cell);
}

void SheetWidget::scrollToShow(CellPos cell) {
    // A changed value calls scrollContentsBy() at once, so the layout is up to date on return. An
    // unchanged value does nothing and leaves an open editor alone.
    verticalScrollBar()->setValue(layout_.topRowShowing(cell.row));
    horizontalScrollBar()->setValue(layout_.leftColShowing(cell.col));
}

void SheetWidget::placeEditor(CellPos cell) {
    const QRect rect = sheet_.contains(cell) ? layout_.cellRect(cell) : QRect();
    if (rect.isEmpty()) {
        hideEditor();
        return;
    }
    // Set before the editor is shown, since storeEditorText() writes to whatever cell this names.
    editorCell_ = cell;
    editStored_ = false;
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
    std::string bytes = storedBytes(text);
    // Recorded before setCell() overwrites the old text. Typing "ab" into an empty cell records
    // empty to "a" with false, then "a" to "ab" with true, which marks it as part of the same
    // change.
    history_.record(editorCell_, sheet_.cell(editorCell_.col, editorCell_.row), bytes,
                    std::exchange(editStored_, true));
    sheet_.setCell(editorCell_.col, editorCell_.row, std::move(bytes));
}

void SheetWidget::layoutChanged() {
    // Comes first because cell rectangles depend on the scroll position. A narrower range can move
    // a bar and so hide the editor, which is why its visibility is tested afterwards.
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
    // Values are row numbers, so the lowest is the first row below the titles: with one title row,
    // 1 means not scrolled.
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
    // The corners may come in any order and may lie outside the sheet. Two corners at (-1, -1)
    // give first 0 and last -1, so the result is empty.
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
    // An item named or unnamed may move the cursor to another row.
    if (cell.col < sheet_.fixedCols() && keyboardInUse_)
        viewport()->update();
    announceNameChange(this, accessibleIndex(cell));
    if (isEditorVisible() && cell == editorCell_) {
        const std::string& text = sheet_.cell(cell.col, cell.row);
        // Text typed in the editor comes back equal and is left alone; setText() would throw the
        // text cursor to the end and drop the selection.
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
    // The old range loses its highlight and the new one gains it, so both need repainting.
    viewport()->update(rangeRect(oldAnchor, oldCurrent));
    viewport()->update(rangeRect(sheet_.anchor(), sheet_.current()));
    announceFocusedCell();
}

// The keyboard is on the cursor's cell; with no item to mark, on the sheet itself, which Qt
// announces.
void SheetWidget::announceFocusedCell() {
    const CellPos current = cursorCell();
    if (!QAccessible::isActive() || !isDayCell(current))
        return;
    const QWidget* focused = QApplication::focusWidget();
    if (focused != this && !isAncestorOf(focused))
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    // Children are numbered row by row: with 8 columns, column 3 of row 2 is 2 * 8 + 3 = 19.
    event.setChild(accessibleIndex(current));
    QAccessible::updateAccessibility(&event);
}

} // namespace vimtally
