#pragma once

#include "record/sheet.h"

#include <Qt>

namespace vimtally {

// What a key move needs to know about the view.
struct KeyView {
    int topRow = 0;        // first scrolling row shown
    int lastRowInView = 0; // last scrolling row wholly shown
    int rowsInView = 1;    // scrolling rows wholly shown
};

// The cell a key press reaches from a cell: the key's step, then the result brought into the
// day cells. Keys without a step (letters, Enter, Escape, Shift alone...) only bring the cell
// in, so from outside the sheet every key lands on a day cell.
CellPos keyTarget(const Sheet& sheet, CellPos from, int key, Qt::KeyboardModifiers modifiers,
                  const KeyView& view);

// Alt, alone or held with another key, starts an accelerator (Alt+C presses Calculate). It is
// never a cell key: it neither moves the current cell nor marks, nor types into a cell.
bool startsAccelerator(int key, Qt::KeyboardModifiers modifiers);

// Shift and Ctrl, which move only when pressed and let go alone: held down, they begin a
// combination (Ctrl+Tab turns the page, Ctrl+Home moves once).
bool isMovingModifier(int key);

// Whether a key press types a character rather than moving.
bool typesCharacter(int key, const QString& text);

// The caret and selection of the in-place editor, as character positions.
struct EditorCaret {
    int selectionStart = 0; // the caret position when nothing is selected
    int selectionEnd = 0;
    int textLength = 0;
};

// Whether the in-place editor hands a key to the sheet instead of editing with it.
bool editorHandsOver(int key, Qt::KeyboardModifiers modifiers, EditorCaret caret);

} // namespace vimtally
