/*
 * Lets accessibility tools read, select and edit the text of a LineEditor. The tools count places
 * as offsets into the whole text, so requests pass through the editor's LineOffsets on the way in
 * and answers on the way out. No text or selection is kept here: each call asks the editor afresh,
 * and edits go through replaceText to the editor's own replaceSelection.
 */
#include "ui/line_editor_accessible.h"

#include "ui/line_editor.h"

#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>

namespace vimtally {

namespace {

// Returning null lets Qt go on to its other factories. The cast rests on the class name having
// matched.
QAccessibleInterface* lineEditorInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(LineEditor::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new LineEditorAccessible(static_cast<LineEditor*>(object));
    return nullptr;
}

} // namespace

void installLineEditorAccessibility() {
    // The static's initialiser runs once, so calling this for each new editor installs a single
    // factory.
    static const bool installed = [] {
        QAccessible::installFactory(lineEditorInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

LineEditorAccessible::LineEditorAccessible(LineEditor* editor)
    : QAccessibleWidget(editor, QAccessible::EditableText) {}

LineEditor* LineEditorAccessible::editor() const {
    return static_cast<LineEditor*>(widget());
}

// The casts matter: each base with its own interface sits at its own address inside the object,
// and a void pointer can no longer be adjusted to it.
void* LineEditorAccessible::interface_cast(QAccessible::InterfaceType type) {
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

// The value is the whole text. Names, descriptions and the like come from the widget.
QString LineEditorAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value)
        return editor()->toPlainText();
    return QAccessibleWidget::text(type);
}

// There is at most one selection, with index 0. Any other index, or no selection, gives 0 and 0.
// The smaller end is reported first, whichever way the user selected.
void LineEditorAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    const LineOffsets& offsets = editor()->offsets_;
    *startOffset = offsets.offsetOf(std::min(editor()->anchor(), editor()->caret()));
    *endOffset = offsets.offsetOf(std::max(editor()->anchor(), editor()->caret()));
}

int LineEditorAccessible::selectionCount() const {
    return editor()->anchor() != editor()->caret() ? 1 : 0;
}

// The editor holds one selection, so adding one replaces what was selected.
void LineEditorAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

// Collapses the selection onto the caret, which stays where it is.
void LineEditorAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        editor()->setSelection(editor()->caret(), editor()->caret());
}

void LineEditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    const LineOffsets& offsets = editor()->offsets_;
    // positionAt clamps both offsets, so values outside the text select up to its start or end.
    editor()->setSelection(offsets.positionAt(startOffset), offsets.positionAt(endOffset));
}

int LineEditorAccessible::cursorPosition() const {
    return editor()->offsets_.offsetOf(editor()->caret());
}

void LineEditorAccessible::setCursorPosition(int position) {
    const TextPos at = editor()->offsets_.positionAt(position);
    editor()->setSelection(at, at);
}

QString LineEditorAccessible::text(int startOffset, int endOffset) const {
    const LineOffsets& offsets = editor()->offsets_;
    // Offsets the wrong way round give an empty string instead of being swapped.
    if (startOffset > endOffset)
        return QString();
    return editor()->document().text(offsets.positionAt(startOffset),
                                     offsets.positionAt(endOffset));
}

int LineEditorAccessible::characterCount() const {
    return editor()->offsets_.characterCount();
}

// Works in viewport coordinates and maps to the screen at the end. An offset at a line break has
// no character to measure.
QRect LineEditorAccessible::characterRect(int offset) const {
    LineEditor* edit = editor();
    const TextPos at = edit->offsets_.positionAt(offset);
    const qreal top = edit->lineTop(at.line); // first: it may lay out other lines
    const QTextLayout& layout = edit->layouts_.at(at.line);
    const int column = static_cast<int>(at.column);
    const QTextLine row = layout.lineForTextPosition(column);
    // cursorToX counts from the layout's left edge, so the scrolled part is taken off: 120 with
    // the bar at 100 is 20 in the view. A width of zero or less becomes one pixel below, so the
    // rectangle is not empty.
    const qreal x = row.cursorToX(column) - edit->horizontalScrollBar()->value();
    const qreal width = row.cursorToX(column + 1) - row.cursorToX(column);
    const QRect local = QRectF(x, top + row.y(), std::max<qreal>(width, 1), row.height()).toRect();
    return QRect(edit->viewport()->mapToGlobal(local.topLeft()), local.size());
}

// The way back from characterRect: from screen to viewport, to a place in the text, to an offset.
int LineEditorAccessible::offsetAtPoint(const QPoint& point) const {
    LineEditor* edit = editor();
    return edit->offsets_.offsetOf(edit->positionAt(edit->viewport()->mapFromGlobal(point)));
}

// Works by placing the caret at the start of the substring, so any selection is given up.
void LineEditorAccessible::scrollToSubstring(int startIndex, int endIndex) {
    Q_UNUSED(endIndex);
    setCursorPosition(startIndex);
}

// Reports no attributes, over an empty range at the offset asked for.
QString LineEditorAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return QString();
}

void LineEditorAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

// An empty range at the offset makes the replacement a pure insertion.
void LineEditorAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

// Deleting and inserting both end up here, so this one test keeps a read-only text unchanged.
void LineEditorAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    LineEditor* edit = editor();
    if (edit->isReadOnly())
        return;
    // replaceSelection works on what is selected, so the range is selected first and the user's
    // own selection is lost.
    setSelection(0, startOffset, endOffset);
    edit->replaceSelection(text, EditHistory::Kind::Other);
}

} // namespace vimtally
