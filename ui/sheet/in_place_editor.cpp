#include "ui/sheet/in_place_editor.h"

#include "ui/sheet/sheet_keys.h"

#include <QKeyEvent>

namespace vimtally {

InPlaceEditor::InPlaceEditor(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    // Never a Tab stop of its own: it opens on a cell and gives the keyboard back when done.
    setFocusPolicy(Qt::ClickFocus);
}

bool InPlaceEditor::focusNextPrevChild(bool) {
    return false;
}

void InPlaceEditor::keyPressEvent(QKeyEvent* event) {
    if (startsAccelerator(event->key(), event->modifiers())) {
        event->ignore();
        return;
    }
    if (editorHandsOver(event->key(), event->modifiers())) {
        event->accept();
        emit keyHandedOver(event->key(), event->modifiers());
        return;
    }
    QLineEdit::keyPressEvent(event);
    event->accept();
}

} // namespace vimtally
