/*
 * Turns a LineEditor's positions, each a line and a column, into the flat character offsets that
 * accessibility clients use, and back. Queries go to the editor each time, with no copy of the
 * text or selection kept here. Words, sentences and lines are found by the shared textByBoundary,
 * which is handed one line at a time through lineRun. Edits come together in replaceText, which
 * selects the range and then inserts over it.
 */
#include "ui/accessibility/line_editor_accessible.h"

#include "ui/line_editor/line_editor.h"
#include "ui/text_codec.h"

#include <algorithm>

namespace vimtally {

LineEditorAccessible::LineEditorAccessible(LineEditor* editor)
    : QAccessibleWidget(editor, QAccessible::EditableText) {}

LineEditor* LineEditorAccessible::editor() const {
    return static_cast<LineEditor*>(widget());
}

void* LineEditorAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Each interface is a separate base, so the cast must come before the conversion to void* for
    // the caller to get a usable pointer.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State LineEditorAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.editable = !editor()->isReadOnly();
    state.readOnly = editor()->isReadOnly();
    state.selectableText = true;
    return state;
}

QString LineEditorAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value)
        return editor()->toPlainText();
    return QAccessibleWidget::text(type);
}

void LineEditorAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // The outputs are already zeroed, so an index other than 0, or no selection, reports the empty
    // range 0 to 0.
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    *startOffset = editor()->offsetOf(std::min(editor()->anchor(), editor()->caret()));
    *endOffset = editor()->offsetOf(std::max(editor()->anchor(), editor()->caret()));
}

int LineEditorAccessible::selectionCount() const {
    // There is at most one selection, at index 0; an anchor that meets the caret means none.
    return editor()->anchor() != editor()->caret() ? 1 : 0;
}

void LineEditorAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void LineEditorAccessible::removeSelection(int selectionIndex) {
    // Collapsing both ends onto the caret drops the selection without moving the caret.
    if (selectionIndex == 0)
        editor()->setSelection(editor()->caret(), editor()->caret());
}

void LineEditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    editor()->setSelection(editor()->positionAtOffset(startOffset),
                           editor()->positionAtOffset(endOffset));
}

int LineEditorAccessible::cursorPosition() const {
    return editor()->offsetOf(editor()->caret());
}

void LineEditorAccessible::setCursorPosition(int position) {
    // A selection with equal ends is how the caret is moved, so whatever was selected is dropped.
    const TextPos at = editor()->positionAtOffset(position);
    editor()->setSelection(at, at);
}

QString LineEditorAccessible::text(int startOffset, int endOffset) const {
    // A reversed range reads as an empty string and never reaches the item list.
    if (startOffset > endOffset)
        return QString();
    return toQString(editor()->itemList().text(editor()->positionAtOffset(startOffset),
                                               editor()->positionAtOffset(endOffset)));
}

// Lines do not wrap: a paragraph is a line. No word or sentence runs over a line's break, so
// each is read from its own line, and a long list is never joined into one text to be read.
TextRun LineEditorAccessible::lineRun(int offset) const {
    // With the lines "ab" and "cd", offset 2 is the end of the first line and gives the run "ab"
    // plus its break, starting at 0; offset 3 gives "cd", starting at 3.
    const std::size_t index = editor()->positionAtOffset(offset).line;
    QString text = toQString(editor()->itemList().lineText(index));
    // The last line has no break after it, and adding one would make its run longer than the text.
    // Writing index + 1 avoids subtracting from an unsigned count that could be 0.
    if (index + 1 < editor()->itemList().lineCount())
        text += QLatin1Char('\n');
    return {text, editor()->offsetOf({index, 0})};
}

QString LineEditorAccessible::textByBoundary(TextSide side, int offset,
                                             QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    // The namespace must be spelled out: inside the class the plain name finds this member and
    // hides the free function.
    return vimtally::textByBoundary(
        side, offset, boundaryType, characterCount(), [this](int at) { return lineRun(at); },
        startOffset, endOffset);
}

QString LineEditorAccessible::textBeforeOffset(int offset,
                                               QAccessible::TextBoundaryType boundaryType,
                                               int* startOffset, int* endOffset) const {
    return textByBoundary(TextSide::Before, offset, boundaryType, startOffset, endOffset);
}

QString LineEditorAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
    return textByBoundary(TextSide::At, offset, boundaryType, startOffset, endOffset);
}

QString LineEditorAccessible::textAfterOffset(int offset,
                                              QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
    return textByBoundary(TextSide::After, offset, boundaryType, startOffset, endOffset);
}

int LineEditorAccessible::characterCount() const {
    return editor()->characterCount();
}

// Nothing lies outside the text. The bridge measures a range offset by offset, so a range far past
// the end (GetRangeExtents) costs no layout for each offset there.
QRect LineEditorAccessible::characterRect(int offset) const {
    // The offset equal to the count is let through, since the caret can stand there, after the
    // last character.
    if (offset < 0 || offset > characterCount())
        return {};
    LineEditor* edit = editor();
    const QRect local = edit->characterRect(edit->positionAtOffset(offset));
    // The editor's rectangle is relative to its viewport while clients expect screen coordinates.
    // Only the corner needs mapping, as the size stays the same.
    return QRect(edit->viewport()->mapToGlobal(local.topLeft()), local.size());
}

int LineEditorAccessible::offsetAtPoint(const QPoint& point) const {
    LineEditor* edit = editor();
    // The reverse of characterRect: the screen point is first brought into the viewport's
    // coordinates.
    return edit->offsetOf(edit->positionAt(edit->viewport()->mapFromGlobal(point)));
}

void LineEditorAccessible::scrollToSubstring(int startIndex, int endIndex) {
    Q_UNUSED(endIndex);
    // The substring is reached by putting the caret at its start, so a call made only to scroll
    // also collapses the selection.
    setCursorPosition(startIndex);
}

QString LineEditorAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return QString();
}

void LineEditorAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void LineEditorAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void LineEditorAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    // Tested before the selection is touched, so a refused edit leaves the caret and selection
    // where they were.
    if (editor()->isReadOnly())
        return;
    // The selection marks what the insertion replaces. deleteText relies on this with an empty
    // text, and insertText with an empty range, so the two calls must stay in this order.
    setSelection(0, startOffset, endOffset);
    editor()->insertPlainText(text);
}

} // namespace vimtally
