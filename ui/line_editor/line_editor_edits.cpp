/*
 * Replaces the text between anchor and caret in the list and steps back and forth through the
 * recorded edits. Typing, deletions and pastes meet in replaceSelection(), which changes the list,
 * records the change in history_, then refreshes the view and sends the signals. Undo and redo let
 * history_ change the list and place the selection it returns through applyHistory(). While the
 * list changes, editing_ is true, so this view's own notice from the list leaves the caret alone.
 */
#include "ui/line_editor/line_editor.h"
#include "ui/text_codec.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScopedValueRollback>

// The line editor's edits: replacing the selection, undo and redo, and the clipboard.
namespace vimtally {

// Anchor and caret may stand in either order. readOnly_ is not looked at here, so callers must
// check it first.
void LineEditor::replaceSelection(const QString& text, EditHistory::Kind kind) {
    const TextSelection before{anchor_, caret_};
    const TextPos from = std::min(anchor_, caret_);
    const TextPos to = std::max(anchor_, caret_);
    // Nothing to remove and nothing to put in: no undo step is recorded and textChanged() is not
    // sent.
    if (from == to && text.isEmpty())
        return;
    const bool announce = QAccessible::isActive();
    int offset = 0;
    QString removedText;
    // Read before the list changes, since afterwards the removed text is gone from it.
    if (announce) {
        offset = offsets_.offsetOf(from);
        removedText = toQString(list_->text(from, to));
    }
    ItemList::Replaced change = replaceInList(from, to, text);
    // The end is taken before the change is moved into the history.
    caret_ = anchor_ = change.end;
    history_.record(std::move(change), kind, before, caret_);
    if (announce) {
        if (!removedText.isEmpty()) {
            QAccessibleTextRemoveEvent removedEvent(this, offset, removedText);
            QAccessible::updateAccessibility(&removedEvent);
        }
        if (!text.isEmpty()) {
            QAccessibleTextInsertEvent inserted(this, offset, toQString(list_->text(from, caret_)));
            QAccessible::updateAccessibility(&inserted);
        }
    }
    wantedX_ = -1;
    afterEdit();
    notifyCursor(before.caret, before.anchor);
}

// The list tells every view of the edit, this one too (itemLinesReplaced).
ItemList::Replaced LineEditor::replaceInList(TextPos from, TextPos to, const QString& text) {
    const QScopedValueRollback<bool> editing(editing_, true);
    return list_->replace(from, to, toUtf16(text));
}

void LineEditor::insertPlainText(const QString& text) {
    if (!readOnly_)
        replaceSelection(text, EditHistory::Kind::Other);
}

// An existing selection is deleted as it is and `other` is ignored; otherwise the text between
// `other` and the caret goes.
void LineEditor::deleteTo(TextPos other, EditHistory::Kind kind) {
    if (anchor_ == caret_)
        anchor_ = other;
    replaceSelection(QString(), kind);
}

void LineEditor::afterEdit() {
    adjustScrollBars();
    ensureCaretVisible();
    viewport()->update();
    emit textChanged();
}

// After undo or redo put lines back (the layouts and offsets followed them as the list told).
void LineEditor::applyHistory(std::optional<TextSelection> shown) {
    if (!shown)
        return;
    const TextPos oldCaret = caret_;
    const TextPos oldAnchor = anchor_;
    anchor_ = shown->anchor;
    caret_ = shown->caret;
    wantedX_ = -1;
    afterEdit();
    notifyCursor(oldCaret, oldAnchor);
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::TextUpdated);
        QAccessible::updateAccessibility(&changed);
    }
}

void LineEditor::undo() {
    if (readOnly_)
        return;
    std::optional<TextSelection> shown;
    {
        // The inner block ends before applyHistory() runs, so editing_ is restored by the time
        // signals reach other code.
        const QScopedValueRollback<bool> editing(editing_, true);
        shown = history_.undo(*list_);
    }
    applyHistory(shown);
}

void LineEditor::redo() {
    if (readOnly_)
        return;
    std::optional<TextSelection> shown;
    {
        const QScopedValueRollback<bool> editing(editing_, true);
        shown = history_.redo(*list_);
    }
    applyHistory(shown);
}

void LineEditor::copy() {
    if (anchor_ != caret_)
        QGuiApplication::clipboard()->setText(selectedText());
}

void LineEditor::cut() {
    if (readOnly_ || anchor_ == caret_)
        return;
    // The copy comes first, as the replacement collapses the selection.
    copy();
    replaceSelection(QString(), EditHistory::Kind::Other);
}

void LineEditor::paste() {
    if (!readOnly_)
        insertFromMimeData(QGuiApplication::clipboard()->mimeData());
}

void LineEditor::insertFromMimeData(const QMimeData* data) {
    if (data && data->hasText())
        replaceSelection(data->text(), EditHistory::Kind::Other);
}

void LineEditor::selectAll() {
    anchor_ = {};
    moveCaret(list_->end(), true);
}

} // namespace vimtally
