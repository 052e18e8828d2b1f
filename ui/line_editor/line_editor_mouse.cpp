/*
 * Turns mouse, drag, wheel and timer events into changes of anchor_ and caret_, the two ends of
 * the selection, and into edits through replaceSelection. A left press or double click decides
 * what the moves after it mean: selecting by character, word or line as selectUnit_ says, or a
 * pending drag when the press lands on selected text. The move and release handlers read that
 * choice from selecting_, dragPending_ and unitSelection_. When the editor's own drag ends in a
 * move onto itself, dropEvent does the whole move and startDrag then leaves the text alone.
 */
#include "ui/line_editor/line_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>

// The line editor's mouse: selecting, dragging and dropping, the wheel, the context menu, and
// the timers of the caret and of scrolling while selecting.
namespace vimtally {

namespace {

// A menu entry as Qt's text editors label it, with its shortcut and themed icon.
QAction* addMenuAction(QMenu* menu, const char* label, const char* icon,
                       std::optional<QKeySequence::StandardKey> key, bool enabled) {
    // The label is looked up in the context of Qt's own text control, so Qt's translations serve
    // it and it needs no entry in the program's own.
    QString text = QCoreApplication::translate("QWidgetTextControl", label);
    // The shortcut is only text after a tab, which a menu shows in its shortcut column. The action
    // itself gets no key, so the entry does not compete with the editor's key handling.
    if (key && QGuiApplication::styleHints()->showShortcutsInContextMenus())
        text += QLatin1Char('\t') + QKeySequence(*key).toString(QKeySequence::NativeText);
    QAction* action = menu->addAction(text);
    action->setEnabled(enabled);
    if (QIcon::hasThemeIcon(QLatin1String(icon)))
        action->setIcon(QIcon::fromTheme(QLatin1String(icon)));
    return action;
}

} // namespace

void LineEditor::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        const TextPos to = positionAt(at);
        selecting_ = true;
        // A third press counts when it comes within the double click interval and close to where
        // the double click was. mouseDoubleClickEvent starts the clock and sets lastPress_ for
        // this test.
        const bool tripleClick =
            sinceDoubleClick_.isValid() &&
            sinceDoubleClick_.elapsed() <
                QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
            (at - lastPress_).manhattanLength() < QApplication::startDragDistance();
        // Stopped on every left press, so a fourth quick press is a plain press and not another
        // triple click.
        sinceDoubleClick_.invalidate();
        if (tripleClick) {
            selectUnit_ = Unit::Line;
            // The line's text without its line break: a line of 12 characters gives columns 0 to
            // 12.
            unitSelection_ = {{to.line, 0}, {to.line, lineText(to.line).size()}};
            anchor_ = unitSelection_.anchor;
            moveCaret(unitSelection_.caret, true);
        } else if (!event->modifiers().testFlag(Qt::ShiftModifier) && insideSelection(to)) {
            // The selection may be dragged away: the caret moves only if the button is released.
            dragPending_ = true;
            // While the press may still become a drag, mouseMoveEvent must not extend the
            // selection, or the text to be dragged would change under the pointer.
            selecting_ = false;
        } else {
            selectUnit_ = Unit::Character;
            moveCaret(to, event->modifiers().testFlag(Qt::ShiftModifier));
        }
        lastPress_ = at;
    } else if (event->button() == Qt::MiddleButton || event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    event->accept();
}

// A pending drag is settled first: it starts once the pointer has gone the platform's drag
// distance from the press, and until then the selection stays as it is. Otherwise the caret
// follows the pointer, and the anchor is chosen anew on each move so that the unit first clicked
// stays selected on either side.
void LineEditor::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (dragPending_ && (event->buttons() & Qt::LeftButton) &&
        (at - lastPress_).manhattanLength() >= QApplication::startDragDistance()) {
        dragPending_ = false;
        startDrag();
        return;
    }
    if (!selecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    TextPos to = positionAt(at);
    if (selectUnit_ == Unit::Word) {
        // A drag after a double click grows the selection word by word.
        if (to < unitSelection_.anchor) {
            // Going left, the anchor flips to the far end of the first word. With "one two three"
            // and "two" double-clicked (columns 4 to 7), a drag back into "one" selects from 7 to
            // 0, so "two" stays in.
            anchor_ = unitSelection_.caret;
            to = wordStart(to);
        } else {
            anchor_ = unitSelection_.anchor;
            // The end of the first word is the least the caret may take, so a pointer still inside
            // that word keeps the whole of it selected.
            to = std::max(wordEnd(to), unitSelection_.caret);
        }
    } else if (selectUnit_ == Unit::Line) {
        if (to < unitSelection_.anchor) {
            anchor_ = unitSelection_.caret;
            to.column = 0;
        } else {
            anchor_ = unitSelection_.anchor;
            to.column = lineText(to.line).size();
        }
    }
    moveCaret(to, true);
    // Outside the viewport a timer takes over every 100 ms. It is not restarted while it runs,
    // since a stream of mouse moves would keep putting off its next tick.
    if (viewport()->rect().contains(at))
        autoScroll_.stop();
    else if (!autoScroll_.isActive())
        autoScroll_.start(100, this);
}

// The middle button pastes the selection clipboard at the pointer, on platforms that have one. The
// left button ends what the press began.
void LineEditor::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && !readOnly_) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection()) {
            moveCaret(positionAt(event->position().toPoint()), false);
            insertFromMimeData(clipboard->mimeData(QClipboard::Selection));
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Still pending means the pointer did not travel far enough for a drag, so this was a plain
    // click on the selection: the caret goes there and the selection is dropped.
    if (dragPending_) {
        dragPending_ = false;
        moveCaret(positionAt(event->position().toPoint()), false);
    }
    selecting_ = false;
    if (autoScroll_.isActive()) {
        autoScroll_.stop();
        ensureCaretVisible();
    }
}

// Qt sends this in place of the second press, so it sets up by itself all that mouseMoveEvent
// needs to go on selecting by words, and starts the clock for a triple click.
void LineEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const TextPos at = positionAt(event->position().toPoint());
    unitSelection_ = {wordStart(at), wordEnd(at)};
    selectUnit_ = Unit::Word;
    selecting_ = true;
    // Set directly, because moveCaret with true keeps the anchor as it finds it.
    anchor_ = unitSelection_.anchor;
    moveCaret(unitSelection_.caret, true);
    lastPress_ = event->position().toPoint();
    sinceDoubleClick_.start();
}

// The end is left out: with columns 2 to 5 selected, 2, 3 and 4 are inside and 5 is not. An empty
// selection contains no place.
bool LineEditor::insideSelection(TextPos at) const {
    return anchor_ != caret_ && std::min(anchor_, caret_) <= at && at < std::max(anchor_, caret_);
}

void LineEditor::startDrag() {
    auto* data = new QMimeData;
    data->setText(selectedText());
    // The editor is the drag's source, which is how dropEvent recognises its own text. The drag
    // owns the mime data from setMimeData on.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const Qt::DropActions actions = readOnly_ ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
    // exec returns after the drop is over, so for a drop on this editor dropEvent has already
    // changed the text and the selection. Removing the selection then would delete what was just
    // dropped.
    const Qt::DropAction done = drag->exec(actions, Qt::MoveAction);
    // A move within the editor was made by its drop; a move elsewhere takes the text away.
    if (done == Qt::MoveAction && drag->target() != viewport() && drag->target() != this)
        replaceSelection(QString(), EditHistory::Kind::Other);
}

void LineEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (readOnly_ || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void LineEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (readOnly_ || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // paintLine draws a second caret here to show where the text would land. Leaving or dropping
    // resets it.
    dropCaret_ = positionAt(event->position().toPoint());
    viewport()->update();
    event->acceptProposedAction();
}

void LineEditor::dragLeaveEvent(QDragLeaveEvent* event) {
    dropCaret_.reset();
    viewport()->update();
    event->accept();
}

void LineEditor::dropEvent(QDropEvent* event) {
    dropCaret_.reset();
    if (readOnly_ || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    TextPos at = positionAt(event->position().toPoint());
    const QString text = event->mimeData()->text();
    const bool moveHere = event->source() == this && event->dropAction() == Qt::MoveAction;
    if (moveHere) {
        // Moving text into itself or to its own end would change nothing. The test for the end is
        // needed because insideSelection leaves that place out.
        if (insideSelection(at) || at == std::max(anchor_, caret_)) {
            event->ignore();
            return;
        }
        // Takes the text away first; a drop place after it moves up by what went.
        const TextPos from = std::min(anchor_, caret_);
        const TextPos to = std::max(anchor_, caret_);
        if (to < at) {
            if (at.line == to.line)
                at = {from.line, from.column + at.column - to.column};
            else
                at.line -= to.line - from.line;
        }
        replaceSelection(QString(), EditHistory::Kind::Other);
    }
    // Emptying the selection at the drop place makes the next call a plain insertion, also for
    // text from elsewhere, where the old selection must survive.
    anchor_ = caret_ = at;
    replaceSelection(text, EditHistory::Kind::Other);
    anchor_ = at; // the dropped text stays selected
    viewport()->update();
    event->acceptProposedAction();
}

void LineEditor::wheelEvent(QWheelEvent* event) {
    // Ctrl and the wheel zoom a read-only text, as in a plain text editor.
    if (readOnly_ && event->modifiers().testFlag(Qt::ControlModifier)) {
        QFont zoomed = font();
        // angleDelta counts eighths of a degree and a usual wheel notch is 120, so one notch is
        // one point: 10 becomes 11. setFont leads to changeEvent, which lays the lines out in the
        // new size.
        const qreal size = zoomed.pointSizeF() + event->angleDelta().y() / 120.0;
        if (size > 0) {
            zoomed.setPointSizeF(size);
            setFont(zoomed);
        }
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
    // The caret has moved on the screen without moving in the text, so the input method is told to
    // ask for its place again.
    updateMicroFocus();
}

void LineEditor::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createContextMenu();
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Which entries are enabled is settled here, from the selection, history and clipboard of this
// moment. A read-only editor gets just Copy and Select All.
QMenu* LineEditor::createContextMenu() {
    auto* menu = new QMenu(this);
    const bool selection = anchor_ != caret_;
    if (!readOnly_) {
        connect(addMenuAction(menu, "&Undo", "edit-undo", QKeySequence::Undo, canUndo()),
                &QAction::triggered, this, &LineEditor::undo);
        connect(addMenuAction(menu, "&Redo", "edit-redo", QKeySequence::Redo, canRedo()),
                &QAction::triggered, this, &LineEditor::redo);
        menu->addSeparator();
        connect(addMenuAction(menu, "Cu&t", "edit-cut", QKeySequence::Cut, selection),
                &QAction::triggered, this, &LineEditor::cut);
    }
    connect(addMenuAction(menu, "&Copy", "edit-copy", QKeySequence::Copy, selection),
            &QAction::triggered, this, &LineEditor::copy);
    if (!readOnly_) {
        // The clipboard may have no mime data to give, hence the null test before hasText.
        const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
        connect(addMenuAction(menu, "&Paste", "edit-paste", QKeySequence::Paste,
                              clip && clip->hasText()),
                &QAction::triggered, this, &LineEditor::paste);
        connect(addMenuAction(menu, "Delete", "edit-delete", std::nullopt, selection),
                &QAction::triggered, this,
                [this] { replaceSelection(QString(), EditHistory::Kind::Other); });
    }
    menu->addSeparator();
    // An empty text is a single line without characters, not a list of no lines.
    const bool empty = list_->lineCount() == 1 && lineText(0).isEmpty();
    connect(addMenuAction(menu, "Select All", "edit-select-all", QKeySequence::SelectAll, !empty),
            &QAction::triggered, this, &LineEditor::selectAll);
    return menu;
}

void LineEditor::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blink_.timerId()) {
        caretShown_ = !caretShown_;
        viewport()->update();
    } else if (event->timerId() == autoScroll_.timerId()) {
        // A pointer resting outside the view sends no mouse moves, so its place is asked for at
        // each tick. The bars are stepped first, and positionAt then finds the text that has come
        // into view.
        const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
        const QRect visible = viewport()->rect();
        if (at.y() < visible.top())
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else if (at.y() > visible.bottom())
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        if (at.x() < visible.left())
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else if (at.x() > visible.right())
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        moveCaret(positionAt(at), true);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

} // namespace vimtally
