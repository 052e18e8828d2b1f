/*
 * Edits the text and keeps what depends on it in step. Cut, paste and deleteTo all go through
 * replaceSelection, which changes the document, tells the layout and offset caches which lines
 * were replaced, records the change in the history and collapses the selection to the end of the
 * new text. Undo and redo let the history change the document and then go through applyHistory.
 * Both routes move the caret before they call afterEdit and then notifyCursor, so whoever listens
 * finds text and caret already in agreement.
 */
#include "ui/line_editor.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

// The line editor's edits: replacing the selection, undo and redo, and the clipboard.
namespace vimtally {

void LineEditor::replaceSelection(const QString& text, EditHistory::Kind kind) {
    const TextSelection before{anchor_, caret_};
    const TextPos from = std::min(anchor_, caret_);
    const TextPos to = std::max(anchor_, caret_);
    if (from == to && text.isEmpty())
        return;
    const bool announce = QAccessible::isActive();
    int offset = 0;
    QString removedText;
    // Both are read before the document changes, because afterwards the old text is gone. Nothing
    // is gathered when no accessibility client is active, since finding an offset may have to
    // decode every line.
    if (announce) {
        offset = offsets_.offsetOf(from);
        removedText = document_.text(from, to);
    }
    LineDocument::Replaced change = document_.replace(from, to, text);
    const std::size_t removed = change.removed.lineCount();
    layouts_.replaced(change.firstLine, removed, change.addedLines);
    offsets_.replaced(change.firstLine, removed, change.addedLines);
    caret_ = anchor_ = change.end;
    // Copied now, because the next statement moves `change` into the history.
    const std::size_t first = change.firstLine;
    history_.record(std::move(change), kind, before, caret_);
    if (announce) {
        if (!removedText.isEmpty()) {
            QAccessibleTextRemoveEvent removedEvent(this, offset, removedText);
            QAccessible::updateAccessibility(&removedEvent);
        }
        if (!text.isEmpty()) {
            QAccessibleTextInsertEvent inserted(this, offset, document_.text(from, caret_));
            QAccessible::updateAccessibility(&inserted);
        }
    }
    wantedX_ = -1;
    afterEdit(first);
    notifyCursor(before.caret, before.anchor);
}

void LineEditor::deleteTo(TextPos other, EditHistory::Kind kind) {
    // Without a selection the span from the caret to `other` becomes one; an existing selection is
    // deleted instead and `other` is ignored.
    if (anchor_ == caret_)
        anchor_ = other;
    replaceSelection(QString(), kind);
}

void LineEditor::afterEdit(std::size_t firstLine) {
    Q_UNUSED(firstLine);
    adjustScrollBars();
    ensureCaretVisible();
    viewport()->update();
    emit textChanged();
}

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
    if (anchor_ != caret_)
        QGuiApplication::clipboard()->setText(selectedText());
}

void LineEditor::cut() {
    if (readOnly_ || anchor_ == caret_)
        return;
    // Must come first: once the selection is replaced there is nothing left to copy.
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
    moveCaret(document_.end(), true);
}

} // namespace vimtally
