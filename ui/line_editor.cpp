/*
 * Shows a list of lines in a scroll area and lets the user edit it as a plain text editor would,
 * laying lines out as they are needed. Handlers for keys, mouse, drops and input methods largely
 * come down to moveCaret() for the caret and selection and replaceSelection() for the text. The
 * selection lies between anchor_ and caret_, in either order, and is empty when they are equal. An
 * edit goes to document_ first, then to layouts_, offsets_ and history_, which must agree on line
 * numbers before the view is refreshed and signals go out. The vertical scroll bar counts lines
 * and the horizontal one pixels.
 */
#include "ui/line_editor.h"

#include "ui/line_editor_accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOption>
#include <QTextLayout>
#include <algorithm>

namespace vimtally {

namespace {

constexpr qreal margin = LineLayouts::margin;

// The characters Qt's text engine takes as standing between words.
bool isWordSeparator(QChar c) {
    // The underscore is not in the list, so wordEnd() runs over foo_bar as one word.
    return QStringView(u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\").contains(c);
}

// Text a key types, as Qt's text editors take it: printable, no Ctrl shortcut and, here, no Alt
// combination, since Alt is for the window's keys.
bool typesText(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // AltGr can arrive as Ctrl and Alt together, so that pair is let through here and also passes
    // the Ctrl test below.
    if (modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier))
        return false;
    const QChar c = text.front();
    // Tested ahead of the Ctrl check, so a format character such as a zero-width joiner counts as
    // text even when Ctrl+Shift types it.
    if (c.category() == QChar::Other_Format)
        return true;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    // Judged by the first code unit. A character outside the basic plane starts with a high
    // surrogate, which is accepted when its low half follows, and a tab is a control character
    // that isPrint() refuses, so both are named here.
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate()) ||
           c == QLatin1Char('\t');
}

// The keys a plain text editor claims before the window's shortcuts see them.
bool isEditorShortcut(const QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier ||
        modifiers == Qt::KeypadModifier) {
        // Qt numbers the keys that stand for characters below Key_Escape, so this claims plain
        // typing, which a single-letter window shortcut would otherwise take.
        if (event->key() < Qt::Key_Escape)
            return true;
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Delete:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Backspace:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Tab:
            return true;
        default:
            return false;
        }
    }
    // The remaining claims go by the platform's own bindings rather than by fixed keys, since the
    // chord for a word move, for example, differs between systems.
    for (const auto key : {QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Cut,
                           QKeySequence::Redo, QKeySequence::Undo, QKeySequence::MoveToNextWord,
                           QKeySequence::MoveToPreviousWord, QKeySequence::MoveToStartOfDocument,
                           QKeySequence::MoveToEndOfDocument, QKeySequence::SelectNextWord,
                           QKeySequence::SelectPreviousWord, QKeySequence::SelectStartOfLine,
                           QKeySequence::SelectEndOfLine, QKeySequence::SelectStartOfBlock,
                           QKeySequence::SelectEndOfBlock, QKeySequence::SelectStartOfDocument,
                           QKeySequence::SelectEndOfDocument, QKeySequence::SelectAll}) {
        if (event->matches(key))
            return true;
    }
    return false;
}

// A menu entry as Qt's text editors label it, with its shortcut and themed icon.
QAction* addMenuAction(QMenu* menu, const char* label, const char* icon,
                       std::optional<QKeySequence::StandardKey> key, bool enabled) {
    // The translation context is that of Qt's own text control, so Qt's translations supply the
    // label.
    QString text = QCoreApplication::translate("QWidgetTextControl", label);
    // A menu shows the text after a tab in its shortcut column. This is display alone: the key
    // itself is handled in keyPressEvent().
    if (key && QGuiApplication::styleHints()->showShortcutsInContextMenus())
        text += QLatin1Char('\t') + QKeySequence(*key).toString(QKeySequence::NativeText);
    QAction* action = menu->addAction(text);
    action->setEnabled(enabled);
    if (QIcon::hasThemeIcon(QLatin1String(icon)))
        action->setIcon(QIcon::fromTheme(QLatin1String(icon)));
    return action;
}

} // namespace

// Sets the units the rest of the code relies on: a vertical step is one line, as the bar's value
// is the number of the top line, while a horizontal step is 20 pixels.
LineEditor::LineEditor(QWidget* parent) : QAbstractScrollArea(parent) {
    installLineEditorAccessibility();
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(1);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true); // drags come through the viewport, in its coordinates
    setFocusPolicy(Qt::StrongFocus);
    // Under load Qt may merge several key presses into one event, so event->text() can hold more
    // than one character; handleEditKey() inserts the whole string.
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_InputMethodEnabled);
    setInputMethodHints(Qt::ImhMultiLine);
    layouts_.setFont(font(), viewport());
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int action) {
        // A click in the bar's groove pages as PgUp and PgDn do, leaving the caret.
        if (action == QAbstractSlider::SliderPageStepAdd ||
            action == QAbstractSlider::SliderPageStepSub) {
            // At this signal the bar has moved its slider position but not yet its value. Putting
            // the position back cancels the bar's own page step, and pageUpDown() then sets the
            // value by the heights of the lines in view.
            verticalScrollBar()->setSliderPosition(verticalScrollBar()->value());
            pageUpDown(action == QAbstractSlider::SliderPageStepAdd, std::nullopt);
        }
    });
}

LineEditor::~LineEditor() = default;

// Loads new content without emitting textChanged(), unlike setPlainText(). The document comes
// first because the read-only state follows from it: an overlong line makes the editor read-only,
// and loading a list without one makes it editable again, whatever setReadOnly() set before.
void LineEditor::setTextLines(TextLines lines) {
    document_.setLines(std::move(lines));
    const bool cut = document_.hasOverlongLine();
    setReadOnly(cut);
    setToolTip(cut ? tr("A line here is too long to edit; it is kept as it was.") : QString());
    // The undo steps, cached layouts and offsets all refer to lines of the old list by number, so
    // none may outlive it. The caret goes back to the start for the same reason: its old line may
    // not exist.
    history_.clear();
    layouts_.clear();
    layouts_.forgetWidest();
    offsets_.reset();
    caret_ = anchor_ = {};
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    adjustScrollBars();
    viewport()->update();
}

TextLines LineEditor::textLines() const {
    return document_.textLines();
}

// Takes the text as an edit of the whole list and emits textChanged(), yet clears the history, so
// undo does not bring the earlier text back. The read-only state is left as it is.
void LineEditor::setPlainText(const QString& text) {
    document_.setText(text);
    history_.clear();
    layouts_.clear();
    layouts_.forgetWidest();
    offsets_.reset();
    caret_ = anchor_ = {};
    verticalScrollBar()->setValue(0);
    adjustScrollBars();
    viewport()->update();
    emit textChanged();
}

// Does nothing when the state is unchanged. The flag is set before the event goes out, because
// sendEvent() delivers at once and a handler may ask for the new state.
void LineEditor::setReadOnly(bool readOnly) {
    if (readOnly_ == readOnly)
        return;
    readOnly_ = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    // A read-only editor shows no caret, and this also stops the blink timer.
    setCaretShown(hasFocus() && !readOnly);
    QEvent changed(QEvent::ReadOnlyChange);
    QCoreApplication::sendEvent(this, &changed);
    viewport()->update();
}

// The scroll bar's value is the one record of the vertical scroll place. Its range starts at 0, so
// the cast to an unsigned number holds.
std::size_t LineEditor::topLine() const {
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

// --- Places and moves --------------------------------------------------------------------------

qreal LineEditor::contentTop() const {
    return topLine() == 0 ? margin : 0; // the document's top margin scrolls away with line 0
}

qreal LineEditor::lineTop(std::size_t line) {
    const std::size_t top = topLine();
    qreal y = contentTop();
    if (line >= top) {
        // Far below the view every line is as high as the top one: no need to lay them out.
        if (line - top > 512)
            return y + static_cast<qreal>(line - top) * layouts_.height(top);
        for (std::size_t i = top; i < line; ++i)
            y += layouts_.height(i);
        return y;
    }
    if (top - line > 512)
        return y - static_cast<qreal>(top - line) * layouts_.height(top);
    for (std::size_t i = line; i < top; ++i)
        y -= layouts_.height(i);
    return y;
}

// The x is in the line's own coordinates, with no scrolling taken off, so wantedX_ stays valid
// when the view scrolls sideways.
qreal LineEditor::caretX(TextPos at) {
    const QTextLayout& layout = layouts_.at(at.line);
    const int column = static_cast<int>(at.column);
    return layout.lineForTextPosition(column).cursorToX(column);
}

// Gives a rectangle one pixel wide in viewport coordinates, which may lie outside the view.
// Callers needing widget coordinates add the viewport's position, as inputMethodQuery() does.
QRect LineEditor::caretRect() {
    const qreal top = lineTop(caret_.line); // first: it may lay out other lines
    const QTextLayout& layout = layouts_.at(caret_.line);
    const int column = static_cast<int>(caret_.column);
    const QTextLine row = layout.lineForTextPosition(column);
    const qreal x = row.cursorToX(column) - horizontalScrollBar()->value();
    return QRectF(x, top + row.y(), 1, row.height()).toRect();
}

TextPos LineEditor::positionAt(QPoint point) {
    const std::size_t count = document_.lineCount();
    std::size_t line = topLine();
    qreal y = contentTop();
    if (point.y() < y) {
        while (line > 0 && point.y() < y) {
            --line;
            y -= layouts_.height(line);
        }
    } else {
        while (line + 1 < count && y + layouts_.height(line) <= point.y()) {
            y += layouts_.height(line);
            ++line;
        }
    }
    const QTextLayout& layout = layouts_.at(line);
    const qreal x = point.x() + horizontalScrollBar()->value();
    const qreal inLine = point.y() - y;
    int column = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine row = layout.lineAt(i);
        const QRectF rect = row.naturalTextRect();
        if (rect.top() > inLine) {
            column = std::min(column, row.textStart());
        } else if (rect.bottom() <= inLine) {
            column = std::max(column, row.textStart() + row.textLength());
        } else {
            // Picks the boundary nearest to x, so a click on the right half of a character puts
            // the caret after it.
            column = row.xToCursor(x, QTextLine::CursorBetweenCharacters);
            break;
        }
    }
    // The clamp holds the column to the text the line shows, so the result can be given to
    // document_ as it is.
    return {line, std::clamp<qsizetype>(column, 0, document_.lineText(line).size())};
}

// Counts a line break as one character: from the end of a line it goes to the start of the next.
// At the end of the document it gives back the same place, which deleteTo() then treats as nothing
// to delete.
TextPos LineEditor::nextCharacter(TextPos from) {
    if (from.column >= document_.lineText(from.line).size())
        return from.line + 1 < document_.lineCount() ? TextPos{from.line + 1, 0} : from;
    const int column = static_cast<int>(from.column);
    // The layout steps by whole cursor positions, so a surrogate pair or a letter with its
    // combining marks is passed in one step.
    return {from.line, layouts_.at(from.line).nextCursorPosition(column)};
}

// The mirror of nextCharacter(): from column 0 it goes to the end of the line above, and at the
// start of the document it stays put.
TextPos LineEditor::previousCharacter(TextPos from) {
    if (from.column == 0)
        return from.line > 0 ? TextPos{from.line - 1, document_.lineText(from.line - 1).size()}
                             : from;
    const int column = static_cast<int>(from.column);
    return {from.line, layouts_.at(from.line).previousCursorPosition(column)};
}

// At a line's end this steps over the break alone, so a word move needs one press to reach the
// next line and another to pass its first word.
TextPos LineEditor::nextWord(TextPos from) {
    if (from.column >= document_.lineText(from.line).size())
        return nextCharacter(from);
    const int column = static_cast<int>(from.column);
    return {from.line, layouts_.at(from.line).nextCursorPosition(column, QTextLayout::SkipWords)};
}

TextPos LineEditor::previousWord(TextPos from) {
    if (from.column == 0)
        return previousCharacter(from);
    const int column = static_cast<int>(from.column);
    return {from.line,
            layouts_.at(from.line).previousCursorPosition(column, QTextLayout::SkipWords)};
}

// The start and end of the word at a place, as a double click selects it.
TextPos LineEditor::wordStart(TextPos at) {
    const QString text = document_.lineText(at.line);
    if (at.column == 0)
        return at;
    // After a trailing space or separator there is no word to take at the line's end, so the start
    // is the place itself.
    if (at.column == text.size() &&
        (text[at.column - 1].isSpace() || isWordSeparator(text[at.column - 1])))
        return at;
    // The layout searches strictly to the left, so the search begins one column further on, or a
    // place already at a word's start would jump to the word before. In "foo bar", column 4 is
    // searched from 5 and stays 4; searched from 4 it would give 0.
    const int column = static_cast<int>(at.column < text.size() ? at.column + 1 : at.column);
    return {at.line, layouts_.at(at.line).previousCursorPosition(column, QTextLayout::SkipWords)};
}

// Does not skip spaces: on a space, or at the end of the line, it gives back the place itself.
TextPos LineEditor::wordEnd(TextPos at) {
    const QString text = document_.lineText(at.line);
    qsizetype column = at.column;
    if (column >= text.size())
        return at;
    // A run of separators is taken as a unit of its own: in "a->b", column 1 gives 3.
    if (isWordSeparator(text[column])) {
        ++column;
        while (column < text.size() && isWordSeparator(text[column]))
            ++column;
    } else {
        while (column < text.size() && !text[column].isSpace() && !isWordSeparator(text[column]))
            ++column;
    }
    return {at.line, column};
}

// Moves up by `lines`, or down when it is negative. The first vertical move notes the caret's x in
// wantedX_, and later ones aim for the same x, so a caret passing through a short line returns to
// its old column on a longer one. A negative wantedX_ means none is noted.
TextPos LineEditor::lineAbove(TextPos from, int lines) {
    if (wantedX_ < 0)
        wantedX_ = caretX(from);
    const auto last = static_cast<long long>(document_.lineCount()) - 1;
    const long long wanted = static_cast<long long>(from.line) - lines;
    if (wanted < 0 || wanted > last)
        return from; // a text cursor stays put on the first line going up, the last going down
    const auto line = static_cast<std::size_t>(wanted);
    const QTextLine row = layouts_.at(line).lineAt(0);
    return {line, row.xToCursor(wantedX_)};
}

// Scrolls by one page. Without a value in keepAnchor the caret stays where it is, as for clicks in
// the bar's groove; with false the caret moves along and drops the selection, with true it extends
// it.
void LineEditor::pageUpDown(bool down, std::optional<bool> keepAnchor) {
    const std::size_t top = topLine();
    const std::size_t count = document_.lineCount();
    const qreal height = viewport()->height();
    // The lines wholly in view.
    std::size_t shown = 0;
    for (qreal y = contentTop(); top + shown < count; ++shown) {
        y += layouts_.height(top + shown);
        if (y > height)
            break;
    }
    // Decided before the bar moves: when the last line (or the first, going up) is already in
    // view, there is nothing left to scroll and the caret goes to that line instead.
    const bool atEnd = down ? top + shown >= count : top == 0;
    // A line taller than the view leaves no line wholly shown; counting one keeps the keys from
    // getting stuck there.
    const std::size_t page = std::max<std::size_t>(shown, 1);
    QScrollBar* bar = verticalScrollBar();
    const std::size_t newTop =
        down ? std::min<std::size_t>(top + page, static_cast<std::size_t>(bar->maximum()))
             : (top > page ? top - page : 0);
    bar->setValue(static_cast<int>(newTop));
    if (!keepAnchor)
        return;

    if (wantedX_ < 0)
        wantedX_ = caretX(caret_);
    std::size_t line = caret_.line;
    if (atEnd)
        line = down ? count - 1 : 0;
    else if (down)
        line = std::min(count - 1, line + (newTop - top));
    else
        line = line > top - newTop ? line - (top - newTop) : 0;
    const TextPos to{line, layouts_.at(line).lineAt(0).xToCursor(wantedX_)};
    moveCaret(to, *keepAnchor, true);
}

// Moves the caret and, unless keepAnchor is set, the anchor with it, which drops the selection.
// Callers that want another anchor set anchor_ first and pass true. The new places are stored
// before ensureCaretVisible() runs, because it reads caret_.
void LineEditor::moveCaret(TextPos to, bool keepAnchor, bool keepX) {
    const TextPos oldCaret = caret_;
    const TextPos oldAnchor = anchor_;
    caret_ = to;
    if (!keepAnchor)
        anchor_ = to;
    // A move that is not vertical ends the run of up and down moves, so the next one notes a fresh
    // x.
    if (!keepX)
        wantedX_ = -1;
    ensureCaretVisible();
    notifyCursor(oldCaret, oldAnchor);
}

// Takes places from outside and brings them into the document: a line past the end becomes the
// last, and the column is held to that line's text. The document has at least one line, so the
// subtraction does not wrap.
void LineEditor::setSelection(TextPos anchor, TextPos caret) {
    const auto clamp = [this](TextPos at) {
        at.line = std::min(at.line, document_.lineCount() - 1);
        at.column = std::clamp<qsizetype>(at.column, 0, document_.lineText(at.line).size());
        return at;
    };
    anchor_ = clamp(anchor);
    moveCaret(clamp(caret), true);
}

QString LineEditor::selectedText() const {
    return document_.text(std::min(anchor_, caret_), std::max(anchor_, caret_));
}

// Tells the view, listeners, assistive tools and the input method about a move already made; the
// caller passes the places from before it. Restarting the blink keeps the caret visible just after
// a move.
void LineEditor::notifyCursor(TextPos oldCaret, TextPos oldAnchor) {
    restartBlink();
    viewport()->update();
    if (caret_ != oldCaret) {
        emit cursorPositionChanged();
        if (QAccessible::isActive()) {
            QAccessibleTextCursorEvent moved(this, offsets_.offsetOf(caret_));
            QAccessible::updateAccessibility(&moved);
        }
    }
    if (caret_ != oldCaret || anchor_ != oldAnchor) {
        // A plain caret move, with no selection before or after, does not count as a selection
        // change. Dropping a selection does, since the old places differed.
        if (anchor_ != caret_ || oldAnchor != oldCaret) {
            emit selectionChanged();
            if (QAccessible::isActive()) {
                QAccessibleTextSelectionEvent selected(
                    this, offsets_.offsetOf(std::min(anchor_, caret_)),
                    offsets_.offsetOf(std::max(anchor_, caret_)));
                QAccessible::updateAccessibility(&selected);
            }
        }
        updateMicroFocus();
    }
    // With a selection standing, its text goes to the platform's selection clipboard. An empty one
    // leaves that clipboard alone, which lets a middle click first move the caret and then paste
    // the text selected earlier in this same editor.
    if (anchor_ != caret_)
        setSelectionClipboard();
}

void LineEditor::setSelectionClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Not every platform has a selection clipboard apart from the ordinary one; Windows, for one,
    // does not.
    if (!clipboard->supportsSelection())
        return;
    clipboard->setText(selectedText(), QClipboard::Selection);
}

// --- Edits -------------------------------------------------------------------------------------

void LineEditor::replaceSelection(const QString& text, EditHistory::Kind kind) {
    // The common path for typing, deleting, pasting, dropping and composed text; with an empty
    // selection it inserts. It does not test readOnly_, so a new caller has to do that first. The
    // selection from before is kept for the history, so that undo can restore it.
    const TextSelection before{anchor_, caret_};
    const TextPos from = std::min(anchor_, caret_);
    const TextPos to = std::max(anchor_, caret_);
    // Returning here keeps an empty step out of the history and textChanged() from being sent for
    // nothing, for example on Backspace at the very start.
    if (from == to && text.isEmpty())
        return;
    const bool announce = QAccessible::isActive();
    int offset = 0;
    QString removedText;
    if (announce) {
        // Both have to be read before the document changes: afterwards the removed text is gone
        // and the offset table describes the new lines.
        offset = offsets_.offsetOf(from);
        removedText = document_.text(from, to);
    }
    LineDocument::Replaced change = document_.replace(from, to, text);
    // The counts are taken out of `change` before it is moved into the history below, and so is
    // its first line.
    const std::size_t removed = change.removed.lineCount();
    layouts_.replaced(change.firstLine, removed, change.addedLines);
    offsets_.replaced(change.firstLine, removed, change.addedLines);
    caret_ = anchor_ = change.end;
    const std::size_t first = change.firstLine;
    history_.record(std::move(change), kind, before, caret_);
    if (announce) {
        if (!removedText.isEmpty()) {
            QAccessibleTextRemoveEvent removedEvent(this, offset, removedText);
            QAccessible::updateAccessibility(&removedEvent);
        }
        if (!text.isEmpty()) {
            // The inserted text is read back from the document, so the announcement matches what
            // it now holds, with breaks as '\n'.
            QAccessibleTextInsertEvent inserted(this, offset, document_.text(from, caret_));
            QAccessible::updateAccessibility(&inserted);
        }
    }
    wantedX_ = -1;
    // Runs after the caret and caches are up to date, since it measures lines and scrolls to the
    // caret.
    afterEdit(first);
    notifyCursor(before.caret, before.anchor);
}

// With a selection standing, the selection is deleted and `other` is ignored. Without one, the
// text between the caret and `other` becomes the selection and goes.
void LineEditor::deleteTo(TextPos other, EditHistory::Kind kind) {
    if (anchor_ == caret_)
        anchor_ = other;
    replaceSelection(QString(), kind);
}

void LineEditor::afterEdit(std::size_t firstLine) {
    Q_UNUSED(firstLine);
    // The bar's range must grow before the caret is scrolled to: a line added at the end may lie
    // past the old maximum, where setValue() would cut the scroll short.
    adjustScrollBars();
    ensureCaretVisible();
    viewport()->update();
    emit textChanged();
}

// Catches the editor up after the history has changed the document itself. Without a value there
// was no step to take, and nothing is touched.
void LineEditor::applyHistory(std::optional<TextSelection> shown) {
    if (!shown)
        return;
    // The steps do not say which lines they touched; the layouts near the view are cheap to remake.
    layouts_.clear();
    offsets_.reset();
    const TextPos oldCaret = caret_;
    const TextPos oldAnchor = anchor_;
    anchor_ = shown->anchor;
    caret_ = shown->caret;
    wantedX_ = -1;
    afterEdit(0);
    notifyCursor(oldCaret, oldAnchor);
    // With no single inserted or removed text at hand, assistive tools get a general notice that
    // the text was updated.
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::TextUpdated);
        QAccessible::updateAccessibility(&changed);
    }
}

void LineEditor::undo() {
    if (!readOnly_)
        applyHistory(history_.undo(document_));
}

void LineEditor::redo() {
    if (!readOnly_)
        applyHistory(history_.redo(document_));
}

void LineEditor::copy() {
    // Without a selection the clipboard keeps what it had, rather than being emptied.
    if (anchor_ != caret_)
        QGuiApplication::clipboard()->setText(selectedText());
}

void LineEditor::cut() {
    if (readOnly_ || anchor_ == caret_)
        return;
    // The copy comes first, as the selection is gone after the replacement.
    copy();
    replaceSelection(QString(), EditHistory::Kind::Other);
}

void LineEditor::paste() {
    if (!readOnly_)
        insertFromMimeData(QGuiApplication::clipboard()->mimeData());
}

void LineEditor::insertFromMimeData(const QMimeData* data) {
    // Null data and data without text leave the selection as it was. Serves both paste() and the
    // middle button.
    if (data && data->hasText())
        replaceSelection(data->text(), EditHistory::Kind::Other);
}

void LineEditor::selectAll() {
    anchor_ = {};
    // The caret ends at the end of the text, so selecting everything also scrolls the view there.
    moveCaret(document_.end(), true);
}

// --- Keys --------------------------------------------------------------------------------------

bool LineEditor::event(QEvent* event) {
    // Qt sends this event before it looks for a matching shortcut; accepting it makes the key
    // arrive as an ordinary press instead. A read-only editor claims none here, leaving the keys
    // to the window.
    if (event->type() == QEvent::ShortcutOverride && !readOnly_) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEditorShortcut(key)) {
            key->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// Returning false makes Qt pass Tab on to keyPressEvent(), where typesText() accepts the tab
// character. A read-only list keeps Tab for moving the focus.
bool LineEditor::focusNextPrevChild(bool next) {
    // Tab types a tab in an editable list, as in a plain text editor.
    if (!readOnly_)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// Matches the key against the platform's bindings and moves the caret, extending the selection for
// the Select variants. Returns false for other keys, so that keyPressEvent() can try them as
// edits.
bool LineEditor::handleMoveKey(QKeyEvent* event) {
    struct Move {
        QKeySequence::StandardKey key;
        bool select;
    };
    static const Move moves[] = {
        {QKeySequence::MoveToNextChar, false},        {QKeySequence::MoveToPreviousChar, false},
        {QKeySequence::MoveToNextWord, false},        {QKeySequence::MoveToPreviousWord, false},
        {QKeySequence::MoveToNextLine, false},        {QKeySequence::MoveToPreviousLine, false},
        {QKeySequence::MoveToStartOfLine, false},     {QKeySequence::MoveToEndOfLine, false},
        {QKeySequence::MoveToStartOfBlock, false},    {QKeySequence::MoveToEndOfBlock, false},
        {QKeySequence::MoveToStartOfDocument, false}, {QKeySequence::MoveToEndOfDocument, false},
        {QKeySequence::SelectNextChar, true},         {QKeySequence::SelectPreviousChar, true},
        {QKeySequence::SelectNextWord, true},         {QKeySequence::SelectPreviousWord, true},
        {QKeySequence::SelectNextLine, true},         {QKeySequence::SelectPreviousLine, true},
        {QKeySequence::SelectStartOfLine, true},      {QKeySequence::SelectEndOfLine, true},
        {QKeySequence::SelectStartOfBlock, true},     {QKeySequence::SelectEndOfBlock, true},
        {QKeySequence::SelectStartOfDocument, true},  {QKeySequence::SelectEndOfDocument, true},
    };
    for (const Move& move : moves) {
        if (!event->matches(move.key))
            continue;
        // Starts from the caret, so the cases for a line's start and end need to change the column
        // alone.
        TextPos to = caret_;
        bool keepX = false;
        switch (move.key) {
        case QKeySequence::MoveToNextChar:
        case QKeySequence::SelectNextChar:
            // Without Shift, a selection collapses to its end.
            to = !move.select && anchor_ != caret_ ? std::max(anchor_, caret_)
                                                   : nextCharacter(caret_);
            break;
        case QKeySequence::MoveToPreviousChar:
        case QKeySequence::SelectPreviousChar:
            to = !move.select && anchor_ != caret_ ? std::min(anchor_, caret_)
                                                   : previousCharacter(caret_);
            break;
        case QKeySequence::MoveToNextWord:
        case QKeySequence::SelectNextWord:
            // Unlike the moves by one character, a word move starts from the caret even when a
            // selection stands.
            to = nextWord(caret_);
            break;
        case QKeySequence::MoveToPreviousWord:
        case QKeySequence::SelectPreviousWord:
            to = previousWord(caret_);
            break;
        case QKeySequence::MoveToNextLine:
        case QKeySequence::SelectNextLine:
            // A negative count makes lineAbove() go down.
            to = lineAbove(caret_, -1);
            keepX = true;
            break;
        case QKeySequence::MoveToPreviousLine:
        case QKeySequence::SelectPreviousLine:
            to = lineAbove(caret_, 1);
            keepX = true;
            break;
        case QKeySequence::MoveToStartOfLine:
        case QKeySequence::SelectStartOfLine:
        case QKeySequence::MoveToStartOfBlock:
        case QKeySequence::SelectStartOfBlock:
            // Line and block moves are treated alike: both go to the start of the whole document
            // line.
            to.column = 0;
            break;
        case QKeySequence::MoveToEndOfLine:
        case QKeySequence::SelectEndOfLine:
        case QKeySequence::MoveToEndOfBlock:
        case QKeySequence::SelectEndOfBlock:
            to.column = document_.lineText(caret_.line).size();
            break;
        case QKeySequence::MoveToStartOfDocument:
        case QKeySequence::SelectStartOfDocument:
            to = {};
            break;
        // What is left of the table here is the end of the document, with and without selecting.
        default:
            to = document_.end();
            break;
        }
        moveCaret(to, move.select, keepX);
        return true;
    }
    if (event->matches(QKeySequence::MoveToNextPage) ||
        event->matches(QKeySequence::MoveToPreviousPage) ||
        event->matches(QKeySequence::SelectNextPage) ||
        event->matches(QKeySequence::SelectPreviousPage)) {
        const bool down = event->matches(QKeySequence::MoveToNextPage) ||
                          event->matches(QKeySequence::SelectNextPage);
        const bool select = event->matches(QKeySequence::SelectNextPage) ||
                            event->matches(QKeySequence::SelectPreviousPage);
        // `select` has a value either way, so the caret moves along with the page, unlike a click
        // in the bar's groove.
        pageUpDown(down, select);
        return true;
    }
    return false;
}

// Tries the editing commands before typed text, so a chord bound to a command is not inserted as
// characters. Returns false when the key means nothing here. The delete commands all go through
// deleteTo(), so a standing selection is what they remove.
bool LineEditor::handleEditKey(QKeyEvent* event) {
    using Kind = EditHistory::Kind;
    if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo)) {
        redo();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        // Backspace takes one character back, both halves of a surrogate pair at once.
        TextPos back = caret_;
        // Works by code point, unlike the Left key: after an "e" with a combining accent,
        // Backspace takes the accent alone, where Left passes both. With a surrogate pair in
        // columns 3 and 4 and the caret at 5, the deletion starts at 3.
        if (back.column > 0) {
            const QString text = document_.lineText(back.line);
            --back.column;
            if (back.column > 0 && text[back.column].isLowSurrogate() &&
                text[back.column - 1].isHighSurrogate())
                --back.column;
        } else {
            // At column 0 this gives the end of the line above, so deleting up to it removes the
            // break and joins the two lines.
            back = previousCharacter(back);
        }
        deleteTo(back, Kind::Backspace);
    } else if (event->matches(QKeySequence::Delete)) {
        deleteTo(nextCharacter(caret_), Kind::Delete);
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        deleteTo(previousWord(caret_), Kind::Other);
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        deleteTo(nextWord(caret_), Kind::Other);
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        // At the end of a line the break itself is deleted, which joins the next line on;
        // elsewhere the rest of the line goes and the break stays.
        const qsizetype end = document_.lineText(caret_.line).size();
        deleteTo(caret_.column == end ? nextCharacter(caret_) : TextPos{caret_.line, end},
                 Kind::Other);
    } else if (event->matches(QKeySequence::InsertParagraphSeparator) ||
               event->matches(QKeySequence::InsertLineSeparator) ||
               event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        replaceSelection(QStringLiteral("\n"), Kind::Other);
    } else if (typesText(event)) {
        // Typing over a selection is recorded as Other, so Typing stands for plain insertions at
        // the caret.
        replaceSelection(event->text(), anchor_ == caret_ ? Kind::Typing : Kind::Other);
    } else {
        return false;
    }
    return true;
}

void LineEditor::keyPressEvent(QKeyEvent* event) {
    // Select all and copy come first because they also work in a read-only editor. An editable one
    // tries moves before edits.
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (readOnly_) {
        // As a read-only plain text editor: the keys scroll the view.
        QScrollBar* bar = verticalScrollBar();
        // The page actions come back through the handler connected in the constructor, which pages
        // by the lines in view. Space alone pages down, so the Space test in the next branch is
        // reached with Shift held and pages up.
        if (event->matches(QKeySequence::MoveToNextPage) ||
            (event->key() == Qt::Key_Space && !(event->modifiers() & Qt::ShiftModifier)))
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        else if (event->matches(QKeySequence::MoveToPreviousPage) || event->key() == Qt::Key_Space)
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        else if (event->key() == Qt::Key_Home && event->modifiers() == Qt::NoModifier)
            bar->triggerAction(QAbstractSlider::SliderToMinimum);
        else if (event->key() == Qt::Key_End && event->modifiers() == Qt::NoModifier)
            bar->triggerAction(QAbstractSlider::SliderToMaximum);
        else {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
    } else if (!handleMoveKey(event) && !handleEditKey(event)) {
        // An ignored key goes on to the parent widget, so the window can still act on it.
        event->ignore();
        return;
    }
    event->accept();
}

void LineEditor::inputMethodEvent(QInputMethodEvent* event) {
    if (readOnly_) {
        event->ignore();
        return;
    }
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        // The input method may ask to replace text around the caret, with a start relative to it.
        // With the caret at column 10, a start of -3 and a length of 3, columns 7 to 10 are
        // selected and then replaced. The range is held within the caret's line, and with a
        // selection standing the selection is replaced instead.
        if (event->replacementLength() > 0 && anchor_ == caret_) {
            const QString line = document_.lineText(caret_.line);
            const qsizetype from =
                std::clamp<qsizetype>(caret_.column + event->replacementStart(), 0, line.size());
            anchor_ = {caret_.line, from};
            caret_.column =
                std::clamp<qsizetype>(from + event->replacementLength(), 0, line.size());
        }
        replaceSelection(event->commitString(), EditHistory::Kind::Other);
    }
    // Text still being composed is kept apart from the document and is just painted at the caret,
    // so it reaches neither the history nor textChanged(). An empty string ends the composition.
    preedit_ = event->preeditString();
    // The cursor sits at the end of the composed text unless the event names another place in it.
    preeditCursor_ = static_cast<int>(preedit_.size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor)
            preeditCursor_ = attribute.start;
    }
    viewport()->update();
    event->accept();
}

QVariant LineEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
    // The query is const, but finding the caret's rectangle may lay out lines.
    auto* self = const_cast<LineEditor*>(this);
    switch (query) {
    case Qt::ImEnabled:
        return !readOnly_;
    case Qt::ImHints:
        return QVariant::fromValue(inputMethodHints());
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
        // caretRect() is in viewport coordinates, while the input method expects the widget's own.
        return self->caretRect().translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return static_cast<int>(caret_.column);
    case Qt::ImAnchorPosition:
        // Positions count within the surrounding text, which is the caret's line alone. An anchor
        // on another line has no position there, so the caret's own is given.
        return static_cast<int>(anchor_.line == caret_.line ? anchor_.column : caret_.column);
    case Qt::ImSurroundingText:
        return document_.lineText(caret_.line);
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImMaximumTextLength:
        return QVariant();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// --- Mouse -------------------------------------------------------------------------------------

void LineEditor::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        const TextPos to = positionAt(at);
        selecting_ = true;
        // Qt has no triple-click event, so a press soon after a double click and close to it
        // counts as one, by the same interval and drag distance the platform uses.
        const bool tripleClick =
            sinceDoubleClick_.isValid() &&
            sinceDoubleClick_.elapsed() <
                QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
            (at - lastPress_).manhattanLength() < QApplication::startDragDistance();
        // Cleared on each left press, so a fourth quick press is an ordinary click again.
        sinceDoubleClick_.invalidate();
        if (tripleClick) {
            selectUnit_ = Unit::Line;
            // The unit selection remembers what the click took, so that a drag can grow from it in
            // both directions.
            unitSelection_ = {{to.line, 0}, {to.line, document_.lineText(to.line).size()}};
            anchor_ = unitSelection_.anchor;
            moveCaret(unitSelection_.caret, true);
        } else if (!event->modifiers().testFlag(Qt::ShiftModifier) && insideSelection(to)) {
            // The selection may be dragged away: the caret moves only if the button is released.
            dragPending_ = true;
            selecting_ = false;
        } else {
            selectUnit_ = Unit::Character;
            moveCaret(to, event->modifiers().testFlag(Qt::ShiftModifier));
        }
        lastPress_ = at;
    } else if (event->button() == Qt::MiddleButton || event->button() == Qt::RightButton) {
        // The middle button pastes on release, and the right one opens its menu through
        // contextMenuEvent().
        event->ignore();
        return;
    }
    event->accept();
}

void LineEditor::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A small movement is not yet a drag: released within the start distance, the button counts as
    // a click, and mouseReleaseEvent() places the caret.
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
            anchor_ = unitSelection_.caret;
            to = wordStart(to);
        } else {
            anchor_ = unitSelection_.anchor;
            to = std::max(wordEnd(to), unitSelection_.caret);
        }
    } else if (selectUnit_ == Unit::Line) {
        if (to < unitSelection_.anchor) {
            anchor_ = unitSelection_.caret;
            to.column = 0;
        } else {
            anchor_ = unitSelection_.anchor;
            to.column = document_.lineText(to.line).size();
        }
    }
    moveCaret(to, true);
    // A pointer held still outside the view sends no more move events, so a timer takes over,
    // scrolling and extending the selection every 100 ms.
    if (viewport()->rect().contains(at))
        autoScroll_.stop();
    else if (!autoScroll_.isActive())
        autoScroll_.start(100, this);
}

void LineEditor::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && !readOnly_) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection()) {
            // The paste goes where the pointer is, not where the caret was, and any selection is
            // dropped rather than replaced.
            moveCaret(positionAt(event->position().toPoint()), false);
            insertFromMimeData(clipboard->mimeData(QClipboard::Selection));
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The press inside the selection did not become a drag, so it counts as a click now: the caret
    // moves there and the selection goes.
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

void LineEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const TextPos at = positionAt(event->position().toPoint());
    // selecting_ is set as well, so holding the button after the double click and dragging extends
    // the selection by whole words.
    unitSelection_ = {wordStart(at), wordEnd(at)};
    selectUnit_ = Unit::Word;
    selecting_ = true;
    anchor_ = unitSelection_.anchor;
    moveCaret(unitSelection_.caret, true);
    lastPress_ = event->position().toPoint();
    // Starts the clock that mousePressEvent() reads to tell a triple click.
    sinceDoubleClick_.start();
}

bool LineEditor::insideSelection(TextPos at) const {
    // The start counts as inside and the end does not: for columns 3 to 8, column 3 is in and
    // column 8 is out. An empty selection contains no place.
    return anchor_ != caret_ && std::min(anchor_, caret_) <= at && at < std::max(anchor_, caret_);
}

void LineEditor::startDrag() {
    // exec() returns after the drop has been handled, so for a drop in this editor dropEvent() has
    // already moved the text. The target test below keeps it from being removed a second time.
    auto* data = new QMimeData;
    data->setText(selectedText());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // A read-only editor offers a copy alone, so its text is not taken away by a move.
    const Qt::DropActions actions = readOnly_ ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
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
    // Kept apart from caret_, so the selection being dragged stays as it is while a second caret
    // shows where the text would land.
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
        // Dropping the text onto itself or right behind itself would change nothing, so it makes
        // no undo step. The end needs its own test because insideSelection() leaves it out.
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
    // Collapses the selection at the drop place, so the replacement below inserts there instead of
    // overwriting.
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
        // One notch of an ordinary wheel is 120 units, so each notch changes the size by one
        // point. The test below keeps the size above zero, and setFont() leads to changeEvent(),
        // which measures the lines anew.
        const qreal size = zoomed.pointSizeF() + event->angleDelta().y() / 120.0;
        if (size > 0) {
            zoomed.setPointSizeF(size);
            setFont(zoomed);
        }
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
    // Scrolling moves the caret on the screen, so the input method has to ask for its rectangle
    // again.
    updateMicroFocus();
}

void LineEditor::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createContextMenu();
    // popup() returns at once while the menu is still open, so the menu deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Builds the menu from the state at this moment: entries are enabled by the selection, history and
// clipboard as they are now and do not follow later changes. A read-only editor gets just Copy and
// Select All.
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
        const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
        connect(addMenuAction(menu, "&Paste", "edit-paste", QKeySequence::Paste,
                              clip && clip->hasText()),
                &QAction::triggered, this, &LineEditor::paste);
        connect(addMenuAction(menu, "Delete", "edit-delete", std::nullopt, selection),
                &QAction::triggered, this,
                [this] { replaceSelection(QString(), EditHistory::Kind::Other); });
    }
    menu->addSeparator();
    // A document has at least one line, so an empty one shows as a single line without text.
    const bool empty = document_.lineCount() == 1 && document_.lineText(0).isEmpty();
    connect(addMenuAction(menu, "Select All", "edit-select-all", QKeySequence::SelectAll, !empty),
            &QAction::triggered, this, &LineEditor::selectAll);
    return menu;
}

void LineEditor::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blink_.timerId()) {
        caretShown_ = !caretShown_;
        viewport()->update();
    } else if (event->timerId() == autoScroll_.timerId()) {
        // No mouse event comes with the timer, so the pointer's place is read directly. The view
        // scrolls first and the caret follows, so positionAt() already works with the new top
        // line.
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

// --- Caret, focus and view ---------------------------------------------------------------------

void LineEditor::restartBlink() {
    // Without the focus or in a read-only editor the caret stays hidden, even when the selection
    // changes from code.
    if (!hasFocus() || readOnly_) {
        setCaretShown(false);
        return;
    }
    setCaretShown(true);
}

void LineEditor::setCaretShown(bool shown) {
    caretShown_ = shown;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    // The platform's flash time covers one whole cycle, shown and hidden, so 1000 ms toggles every
    // 500. Below 2 the half would be 0, so the timer stays off and the caret stands steady.
    if (shown && flashTime >= 2)
        blink_.start(flashTime / 2, this);
    else
        blink_.stop();
    viewport()->update();
}

void LineEditor::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
}

void LineEditor::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // Losing the focus ends a selection in progress, so autoscroll does not go on extending it.
    selecting_ = false;
    autoScroll_.stop();
    setCaretShown(false);
}

void LineEditor::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        // Widths and heights in the old font no longer hold, so the widest line is forgotten and
        // the bars are set anew.
        layouts_.setFont(font(), viewport());
        layouts_.forgetWidest();
        adjustScrollBars();
        viewport()->update();
    }
}

void LineEditor::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // While hidden, the bars were set from an estimate; now that isVisible() holds, the lines can
    // be measured.
    adjustScrollBars();
}

void LineEditor::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A plain text editor lays its lines out anew for the new width, and measures them afresh.
    layouts_.forgetWidest();
    layouts_.setLineWidth(viewport()->width() - 2 * margin);
    adjustScrollBars();
}

void LineEditor::scrollContentsBy(int, int) {
    // The vertical distance is in lines, not pixels, so the view is repainted rather than shifted.
    viewport()->update();
}

// Sets both ranges anew from the lines. It has to run after changes to the text, the font or the
// view's size, and after new lines are laid out, since those may be wider than the ones before.
void LineEditor::adjustScrollBars() {
    const std::size_t count = document_.lineCount();
    int maximum = 0;
    int page = 0;
    if (isVisible()) {
        // As a plain text editor: the bar's end leaves the last line at the bottom of the view.
        const qreal visible = viewport()->height() - margin - 1;
        // Walks up from the last line until the view is full, so the cost depends on the view's
        // height and not on the number of lines. With 100 lines of which the last 20 fit, the
        // maximum is 80 and the page 20.
        qreal y = 0;
        std::size_t fromBottom = 0;
        for (std::size_t line = count; line-- > 0;) {
            y += layouts_.height(line) + (line + 1 == count ? margin : 0);
            if (y > visible)
                break;
            ++fromBottom;
        }
        maximum = static_cast<int>(count - fromBottom);
        page = static_cast<int>(fromBottom);
    } else {
        // Measuring is left until the widget is shown. Until then the last line may be the top
        // one, and the page is guessed from the font's line spacing.
        maximum = static_cast<int>(count) - 1;
        const int spacing = fontMetrics().lineSpacing();
        page = spacing != 0 ? viewport()->height() / spacing : 0;
    }
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, maximum));
    vertical->setPageStep(page);
    QScrollBar* horizontal = horizontalScrollBar();
    // The widest line is the widest one laid out so far, so this range can grow as the user
    // scrolls. A widest line of 900 pixels in a view of 600 gives 0 to 300; when everything fits,
    // the range is empty.
    const qreal width = std::max<qreal>(layouts_.widest(), viewport()->width());
    horizontal->setRange(0, static_cast<int>(width) - viewport()->width());
    horizontal->setPageStep(viewport()->width());
}

void LineEditor::ensureCaretVisible() {
    QScrollBar* vertical = verticalScrollBar();
    const std::size_t top = topLine();
    const qreal height = viewport()->height();
    // A caret above the view brings its line to the top. One below it brings its line to the
    // bottom, so the view moves no further than it has to.
    if (caret_.line < top) {
        vertical->setValue(static_cast<int>(caret_.line));
    } else {
        const qreal bottom = lineTop(caret_.line) + layouts_.height(caret_.line);
        if (bottom >= height) {
            // The caret's line becomes the last one wholly in view.
            std::size_t first = caret_.line;
            qreal h = layouts_.height(first);
            while (first > 0 && h < height) {
                --first;
                h += layouts_.height(first);
            }
            if (h + (first == 0 ? margin : 0) > height)
                ++first;
            // A caret line taller than the view makes the step above go past it; the minimum
            // brings it back to the top.
            vertical->setValue(static_cast<int>(std::min(first, caret_.line)));
        }
    }
    // The walk may have laid out lines wider than any before, so the horizontal range is renewed
    // before it is used.
    adjustScrollBars();
    QScrollBar* horizontal = horizontalScrollBar();
    // Four pixels on each side keep the caret off the very edge. When it lies outside, the view
    // centres on it: at x 700 in a view 600 wide and not yet scrolled, the bar goes to 400, within
    // its range.
    const QRect caret = caretRect().adjusted(-4, 0, 4, 0);
    const QRect visible = viewport()->rect();
    if (caret.left() < visible.left() || caret.right() > visible.right())
        horizontal->setValue(caret.center().x() + horizontal->value() - visible.width() / 2);
}

// The selection's colours, as a plain text editor paints it (dimmed without the focus).
QTextCharFormat LineEditor::selectionFormat() const {
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextCharFormat selected;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    QStyleOption option;
    option.initFrom(this);
    // Some styles want a selection that runs past a line to be painted across the whole width.
    if (style()->styleHint(QStyle::SH_RichText_FullWidthSelection, &option, this))
        selected.setProperty(QTextFormat::FullWidthSelection, true);
    return selected;
}

void LineEditor::paintLine(QPainter& painter, const QTextLayout& layout, std::size_t line,
                           QPointF offset, const QTextCharFormat& selected, QRect exposed) {
    const TextPos from = std::min(anchor_, caret_);
    const TextPos to = std::max(anchor_, caret_);
    QList<QTextLayout::FormatRange> selections;
    if (from != to && from.line <= line && line <= to.line) {
        // A selection going on past the line takes in its line break, one more place.
        const qsizetype length = document_.lineText(line).size() + 1;
        const qsizetype start = line == from.line ? from.column : 0;
        const qsizetype end = line == to.line ? to.column : length;
        if (end > start) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(start);
            range.length = static_cast<int>(end - start);
            range.format = selected;
            selections.append(range);
        }
    }
    layout.draw(&painter, offset, selections, exposed);
    if (dropCaret_ && line == dropCaret_->line)
        layout.drawCursor(&painter, offset, static_cast<int>(dropCaret_->column), 1);
    if (line != caret_.line || readOnly_)
        return;
    // While text is being composed, the cursor stands inside it and does not blink; its column
    // counts from the caret, where the composed text was put in.
    if (!preedit_.isEmpty())
        layout.drawCursor(&painter, offset, static_cast<int>(caret_.column) + preeditCursor_, 1);
    else if (caretShown_)
        layout.drawCursor(&painter, offset, static_cast<int>(caret_.column), 1);
}

void LineEditor::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const qreal widestBefore = layouts_.widest();
    // Lines move left by the horizontal scroll in pixels, while vertically the top line starts at
    // contentTop(), since the bar scrolls by whole lines.
    const QPointF origin(-horizontalScrollBar()->value(), contentTop());
    QRect exposed = event->rect();
    const QRect viewportRect = viewport()->rect();
    painter.setBrushOrigin(origin);
    // The right margin stays clear, as in a plain text editor.
    const int maxX = static_cast<int>(
        origin.x() + std::max<qreal>(viewportRect.width(), layouts_.widest()) - margin);
    exposed.setRight(std::min(exposed.right(), maxX));
    painter.setClipRect(exposed);

    const QTextCharFormat selected = selectionFormat();
    QPointF offset = origin;
    // Starts at the top line and ends below the view, so painting a long list lays out no more
    // lines than fit on the screen.
    for (std::size_t line = topLine(); line < document_.lineCount(); ++line) {
        // The composed text goes into a layout made for this one paint, so the cached layout still
        // matches the document when the composition is given up.
        std::unique_ptr<QTextLayout> composing;
        if (!preedit_.isEmpty() && line == caret_.line)
            composing = layouts_.withPreedit(line, caret_.column, preedit_);
        const QTextLayout& layout = composing ? *composing : layouts_.at(line);
        const qreal height = layouts_.height(line);
        // A line outside the exposed part is not drawn, but its height still counts towards the
        // place of the next.
        if (offset.y() + height >= exposed.top() && offset.y() <= exposed.bottom())
            paintLine(painter, layout, line, offset, selected, exposed);
        offset.ry() += height;
        if (offset.y() > viewportRect.height())
            break;
    }
    // Lines laid out for the first time may be the widest yet: the bar then reaches them.
    if (layouts_.widest() > widestBefore)
        adjustScrollBars();
}

} // namespace vimtally
