/*
 * Turns key presses and input method events into caret moves, edits and scrolling. event() claims
 * editing keys before the window's shortcuts can take them, and the key press that follows arrives
 * in keyPressEvent(). There select all and copy work in both modes; after them a read-only editor
 * scrolls, while an editable one tries handleMoveKey() and then handleEditKey(). The first match
 * uses up the key, and a key that neither takes is ignored so that the parent widget gets it.
 * Input method commits change the list through replaceSelection(), as typed text does, but text
 * still being composed stays in preedit_.
 */
#include "ui/line_editor/line_editor.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>

// The line editor's keys and the input method.
namespace vimtally {

namespace {

// Text a key types, as Qt's text editors take it: printable, no Ctrl shortcut and, here, no Alt
// combination, since Alt is for the window's keys.
bool typesText(const QKeyEvent* event) {
    // Only the first character is judged, apart from a surrogate pair; the caller inserts the
    // whole text.
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Alt together with Ctrl passes, because Windows reports AltGr that way: AltGr+Q types @ on a
    // German keyboard.
    if (modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier))
        return false;
    const QChar c = text.front();
    // Format characters such as the zero-width joiner do not count as printable. They are accepted
    // ahead of the Ctrl test, so a layout that types them with Ctrl held still works.
    if (c.category() == QChar::Other_Format)
        return true;
    // The modifiers are compared as a whole, so Ctrl+Alt is not refused here.
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    // Half of a surrogate pair is not printable by itself, so a character such as an emoji needs
    // the pair test. Tab is a control character and is let in by name; the control characters of
    // Backspace or Escape are refused.
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate()) ||
           c == QLatin1Char('\t');
}

// The keys a plain text editor claims before the window's shortcuts see them.
bool isEditorShortcut(const QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier ||
        modifiers == Qt::KeypadModifier) {
        // Key codes below Key_Escape belong to character keys, so a window shortcut on plain S
        // cannot swallow a typed letter.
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
            // Other keys with these modifiers, F5 for one, are left to the window without a look
            // at the list below.
            return false;
        }
    }
    // matches() goes by the platform's own bindings, so no key combinations are spelled out here.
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

} // namespace

bool LineEditor::event(QEvent* event) {
    // Qt sends ShortcutOverride before it tries shortcuts; accepting it makes the key come as an
    // ordinary press instead. A read-only editor leaves the decision to the base class.
    if (event->type() == QEvent::ShortcutOverride && !readOnly_) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEditorShortcut(key)) {
            key->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// Returning false says that the focus did not move, upon which QWidget passes the Tab on to
// keyPressEvent().
bool LineEditor::focusNextPrevChild(bool next) {
    // Tab types a tab in an editable list, as in a plain text editor.
    if (!readOnly_)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// Works out one target place for the first matching key and moves there with a single moveCaret()
// call. Returns false, with nothing changed, when the key is no move.
bool LineEditor::handleMoveKey(QKeyEvent* event) {
    struct Move {
        QKeySequence::StandardKey key;
        bool select;
    };
    // `select` becomes the keepAnchor argument of moveCaret(), so each move and its selecting twin
    // can share a case below.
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
        // Starting from the caret lets the cases that set only the column stay on its line.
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
            // Likewise to its start: with columns 3 to 8 of a line selected, Left goes to 3 and
            // Right to 8, whichever end the caret is on.
            to = !move.select && anchor_ != caret_ ? std::min(anchor_, caret_)
                                                   : previousCharacter(caret_);
            break;
        case QKeySequence::MoveToNextWord:
        case QKeySequence::SelectNextWord:
            // Word moves start from the caret even when there is a selection; they do not collapse
            // it first.
            to = nextWord(caret_);
            break;
        case QKeySequence::MoveToPreviousWord:
        case QKeySequence::SelectPreviousWord:
            to = previousWord(caret_);
            break;
        case QKeySequence::MoveToNextLine:
        case QKeySequence::SelectNextLine:
            // lineAbove() counts upwards, so -1 is the line below. keepX preserves the wanted x,
            // so that passing through a short line does not lose the column.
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
            // Lines are not wrapped, so the start of a line and of a block are the same place.
            to.column = 0;
            break;
        case QKeySequence::MoveToEndOfLine:
        case QKeySequence::SelectEndOfLine:
        case QKeySequence::MoveToEndOfBlock:
        case QKeySequence::SelectEndOfBlock:
            to.column = lineText(caret_.line).size();
            break;
        case QKeySequence::MoveToStartOfDocument:
        case QKeySequence::SelectStartOfDocument:
            to = {};
            break;
        default:
            // Only the two end-of-document keys get here. A key added to the table without a case
            // of its own would also jump to the end.
            to = list_->end();
            break;
        }
        moveCaret(to, move.select, keepX);
        return true;
    }
    // Page keys stand outside the table because pageUpDown() scrolls the view as well as moving
    // the caret.
    if (event->matches(QKeySequence::MoveToNextPage) ||
        event->matches(QKeySequence::MoveToPreviousPage) ||
        event->matches(QKeySequence::SelectNextPage) ||
        event->matches(QKeySequence::SelectPreviousPage)) {
        const bool down = event->matches(QKeySequence::MoveToNextPage) ||
                          event->matches(QKeySequence::SelectNextPage);
        const bool select = event->matches(QKeySequence::SelectNextPage) ||
                            event->matches(QKeySequence::SelectPreviousPage);
        pageUpDown(down, select);
        return true;
    }
    return false;
}

// The order of the tests matters: commands are tried before typesText(), which would otherwise
// decide on the characters their keys carry. The caller has already ruled out a read-only editor.
// Returns false for a key that is neither a command nor text.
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
        if (back.column > 0) {
            const QString text = lineText(back.line);
            --back.column;
            // With a pair in columns 2 and 3 and the caret at 4, `back` goes to 3, finds the low
            // half there and goes on to 2. A combining accent is no such pair, so it is removed
            // alone and its base letter stays.
            if (back.column > 0 && text[back.column].isLowSurrogate() &&
                text[back.column - 1].isHighSurrogate())
                --back.column;
        } else {
            // At column 0 there is nothing to take on this line, so the step goes back over the
            // line break.
            back = previousCharacter(back);
        }
        deleteTo(back, Kind::Backspace);
    } else if (event->matches(QKeySequence::Delete)) {
        deleteTo(nextCharacter(caret_), Kind::Delete);
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        // Backspace held with Ctrl or Alt fails the plain Backspace test above, which leaves it
        // free to match here.
        deleteTo(previousWord(caret_), Kind::Other);
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        deleteTo(nextWord(caret_), Kind::Other);
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        const qsizetype end = lineText(caret_.line).size();
        // In a line of 10 characters, a caret at 4 deletes columns 4 to 10; a caret at 10 deletes
        // the line break instead and joins the next line on.
        deleteTo(caret_.column == end ? nextCharacter(caret_) : TextPos{caret_.line, end},
                 Kind::Other);
    } else if (event->matches(QKeySequence::InsertParagraphSeparator) ||
               event->matches(QKeySequence::InsertLineSeparator) ||
               event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Comparing key() alone takes Return and Enter with modifiers too. The branch must precede
        // typesText(), which refuses a carriage return.
        replaceSelection(QStringLiteral("\n"), Kind::Other);
    } else if (typesText(event)) {
        // Typing over a selection also removes text, so it is not recorded as plain typing.
        replaceSelection(event->text(), anchor_ == caret_ ? Kind::Typing : Kind::Other);
    } else {
        return false;
    }
    return true;
}

void LineEditor::keyPressEvent(QKeyEvent* event) {
    // Select all and copy change no text, so they come before the read-only test.
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (readOnly_) {
        // As a read-only plain text editor: the keys scroll the view.
        QScrollBar* bar = verticalScrollBar();
        // Space without Shift is taken here, so the Space test in the next branch sees only
        // Shift+Space, which pages up.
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
            // The base class scrolls for the arrow keys and ignores what it does not use.
            // Returning at once keeps its verdict from being overwritten by the accept() below.
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
    } else if (!handleMoveKey(event) && !handleEditKey(event)) {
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
    // An event that only updates the composition skips this block and leaves the list untouched.
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        // The replacement range counts from the caret and is kept within its line: in a line of 10
        // with the caret at 5, start -2 and length 3 select columns 3 to 6. When there is already
        // a selection, the commit replaces that and the range is not used.
        if (event->replacementLength() > 0 && anchor_ == caret_) {
            const QString line = lineText(caret_.line);
            const qsizetype from =
                std::clamp<qsizetype>(caret_.column + event->replacementStart(), 0, line.size());
            anchor_ = {caret_.line, from};
            caret_.column =
                std::clamp<qsizetype>(from + event->replacementLength(), 0, line.size());
        }
        // An empty commit string with a replacement length simply deletes the range.
        replaceSelection(event->commitString(), EditHistory::Kind::Other);
    }
    // Composed text never enters the list here, so it makes no undo step; an empty string ends its
    // display.
    preedit_ = event->preeditString();
    // The cursor sits at the end of the composition unless an attribute places it elsewhere.
    preeditCursor_ = static_cast<int>(preedit_.size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor)
            preeditCursor_ = attribute.start;
    }
    viewport()->update();
    event->accept();
}

// The surrounding text is the caret's line alone, and the positions are columns in that line.
// These answers must agree, because inputMethodEvent() applies replacement offsets to the same
// line.
QVariant LineEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
    // caretRect() is not const, hence the cast.
    auto* self = const_cast<LineEditor*>(this);
    switch (query) {
    case Qt::ImEnabled:
        return !readOnly_;
    case Qt::ImHints:
        return QVariant::fromValue(inputMethodHints());
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
        // caretRect() is relative to the viewport, while the answer has to be relative to the
        // whole widget.
        return self->caretRect().translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return static_cast<int>(caret_.column);
    case Qt::ImAnchorPosition:
        // An anchor on another line has no column in the surrounding text, so the caret's is
        // given, which reads as no selection.
        return static_cast<int>(anchor_.line == caret_.line ? anchor_.column : caret_.column);
    case Qt::ImSurroundingText:
        return lineText(caret_.line);
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImMaximumTextLength:
        // An invalid QVariant states no limit on the length.
        return QVariant();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

} // namespace vimtally
