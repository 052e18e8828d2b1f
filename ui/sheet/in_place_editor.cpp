#include "ui/sheet/in_place_editor.h"

#include "ui/sheet/sheet_keys.h"

#include <QKeyEvent>

namespace vimtally {

InPlaceEditor::InPlaceEditor(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setAlignment(Qt::AlignCenter);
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
