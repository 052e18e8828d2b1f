#include "ui/sheet/in_place_editor.h"

#include "ui/sheet/sheet_keys.h"

#include <QKeyEvent>

namespace vimtally {

InPlaceEditor::InPlaceEditor(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setAlignment(Qt::AlignCenter);
}

bool InPlaceEditor::event(QEvent* event) {
    // Tab and Backtab would otherwise move the focus before keyPressEvent sees them.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void InPlaceEditor::keyPressEvent(QKeyEvent* event) {
    if (startsAccelerator(event->key(), event->modifiers())) {
        event->ignore();
        return;
    }
    EditorCaret caret;
    caret.textLength = static_cast<int>(text().size());
    if (hasSelectedText()) {
        caret.selectionStart = selectionStart();
        caret.selectionEnd = selectionEnd();
    } else {
        caret.selectionStart = caret.selectionEnd = cursorPosition();
    }
    if (editorHandsOver(event->key(), event->modifiers(), caret)) {
        event->accept();
        emit keyHandedOver(event->key(), event->modifiers());
        return;
    }
    QLineEdit::keyPressEvent(event);
    event->accept();
}

} // namespace vimtally
