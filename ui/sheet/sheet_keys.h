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

// The keyboard's cursor stays on the day cells of rows that name an item, the only cells that
// take a mark. This is the nearest such cell to a cell (the first item's Monday from above the
// items), or a cell outside the sheet when no row names an item.
CellPos cursorOnItems(const Sheet& sheet, CellPos cell);

// Where a key moves the cursor from a cell of the items: arrows, Home/End, Page Up/Down and
// their Ctrl forms; any other key leaves it where it is.
CellPos cursorTarget(const Sheet& sheet, CellPos from, int key, Qt::KeyboardModifiers modifiers,
                     const KeyView& view);

// Alt, alone or held with another key, starts an accelerator (Alt+C presses Calculate). It is
// never a cell key: it neither moves the cursor nor marks, nor types into a cell.
bool startsAccelerator(int key, Qt::KeyboardModifiers modifiers);

// Ctrl+Z takes back the last change to a cell; Ctrl+Shift+Z and Ctrl+Y make it again.
enum class HistoryKey { None, Undo, Redo };
HistoryKey historyKey(int key, Qt::KeyboardModifiers modifiers);

// Space and Enter act on the cursor's cell as a press and release of the mouse there.
bool pressesCell(int key, Qt::KeyboardModifiers modifiers);

// Whether the in-place editor hands a key to the sheet instead of editing with it: the keys that
// leave the line (Up, Down, the page keys, Tab), Escape, and undo and redo, which take the edit
// back whole. Left, Right, Home and End stay in the text.
bool editorHandsOver(int key, Qt::KeyboardModifiers modifiers);

} // namespace vimtally
