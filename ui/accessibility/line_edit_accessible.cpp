/*
 * Lets a reader follow and edit a QLineEdit through Qt's text and editable text interfaces.
 * Reading starts from the displayed text, and offsets pass through clamped, or go with that text
 * to textByBoundary. Changes of the value, deletions and insertions all end in replaceText, which
 * alone decides whether an edit is allowed. No text or caret is stored here: each call asks the
 * box again.
 */
#include "ui/accessibility/line_edit_accessible.h"

#include "ui/accessibility/text_boundaries.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>

namespace vimtally {

LineEditAccessible::LineEditAccessible(QLineEdit* edit, QAccessible::Role role)
    : QAccessibleWidget(edit, role) {}

QLineEdit* LineEditAccessible::edit() const {
    return static_cast<QLineEdit*>(widget());
}

QString LineEditAccessible::shown() const {
    return edit()->displayText();
}

int LineEditAccessible::clamped(int offset) const {
    // -1 means the end of the text; other offsets are pulled into range. With 5 characters, -1 and
    // 9 both give 5, and -3 gives 0.
    return offset == -1 ? characterCount() : std::clamp(offset, 0, characterCount());
}

QString LineEditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return shown();
    return QAccessibleWidget::text(t);
}

void LineEditAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    // Setting the value is a replacement of the whole range, so it meets the same read-only,
    // length and validator checks as a partial edit.
    replaceText(0, characterCount(), text);
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !edit()->isReadOnly();
    state.readOnly = edit()->isReadOnly();
    state.selectableText = true;
    // Every echo mode but Normal counts as a password, the one that shows nothing included.
    state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
    return state;
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast picks out the right base subobject before the pointer becomes void*; returning
    // plain this would hand the caller a wrong address.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !edit()->hasSelectedText())
        return;
    *startOffset = edit()->selectionStart();
    *endOffset = edit()->selectionEnd();
}

int LineEditAccessible::selectionCount() const {
    return edit()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        edit()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    const int start = clamped(startOffset);
    // QLineEdit takes a start and a length, not two ends. Offsets 4 and 1 give a length of -3,
    // which selects backwards and leaves the caret at 1.
    edit()->setSelection(start, clamped(endOffset) - start);
}

int LineEditAccessible::cursorPosition() const {
    return edit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position) {
    edit()->setCursorPosition(clamped(position));
}

QString LineEditAccessible::text(int startOffset, int endOffset) const {
    const int start = clamped(startOffset);
    const int end = clamped(endOffset);
    // An empty or reversed range reads as an empty string; on "12345", offsets 1 and 3 give "23".
    return end > start ? shown().mid(start, end - start) : QString();
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    return textByBoundary(TextSide::Before, offset, boundaryType, shown(), startOffset, endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    return textByBoundary(TextSide::At, offset, boundaryType, shown(), startOffset, endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    return textByBoundary(TextSide::After, offset, boundaryType, shown(), startOffset, endOffset);
}

int LineEditAccessible::characterCount() const {
    return int(shown().size());
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
}

// One run without attributes of its own covers the whole text.
QString LineEditAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void LineEditAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void LineEditAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

// As typing would: a read-only box, or a text its validator refuses, stays as it is.
void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    QLineEdit* box = edit();
    // Offsets are counted on the displayed text, which need not match the stored text in the other
    // echo modes, so those boxes are not edited.
    if (box->isReadOnly() || box->echoMode() != QLineEdit::Normal)
        return;
    const int start = clamped(startOffset);
    // A reversed range shrinks to an insertion at its start: offsets 2 and 1 with "x" turn "123"
    // into "12x3".
    const int end = std::max(start, clamped(endOffset));
    QString changed = box->text();
    changed.replace(start, end - start, text);
    // The limit applies to the whole result. Without this check setText would cut the text short
    // instead of leaving the box as it was.
    if (box->maxLength() < changed.size())
        return;
    // The validator takes both the text and the caret by reference and may alter them, so what is
    // stored below is its version. Only Invalid is refused; an Intermediate text passes, as it
    // does while typing.
    int caret = start + int(text.size());
    if (const QValidator* validator = box->validator();
        validator && validator->validate(changed, caret) == QValidator::Invalid)
        return;
    box->setText(changed);
    // setText moves the caret to the end, so the caret must be placed after it.
    box->setCursorPosition(caret);
}

} // namespace vimtally
