#pragma once

#include "record/item_list.h"

#include <optional>
#include <vector>

namespace vimtally {

// A caret and the other end of its selection (the same place when nothing is selected).
struct TextSelection {
    TextPos anchor;
    TextPos caret;
};

// The undo and redo steps of an ItemList in an editor. A step keeps the lines an edit replaced, by
// reference for loaded lines, so undoing an edit of a million-line list costs what the edit
// touched, and a line put back is again the loaded line with its own bytes. As in Qt's text
// editors, typing one character after another is one step, and so is a run of Backspace or of
// Delete presses, as long as each goes on where the last one left the caret on the same line.
class EditHistory {
public:
    enum class Kind { Typing, Backspace, Delete, Other };

    // Notes an edit just made: `before` is the selection it started from, `after` the caret it
    // left.
    void record(ItemList::Replaced change, Kind kind, TextSelection before, TextPos after);
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // Each gives the selection to show afterwards, or nothing when there is no step.
    std::optional<TextSelection> undo(ItemList& list);
    std::optional<TextSelection> redo(ItemList& list);
    void clear();

private:
    struct Step {
        std::size_t firstLine = 0;
        LineRuns lines;            // what undo (or redo) puts back from firstLine ...
        std::size_t lineCount = 0; // ... in place of this many lines
        TextSelection before;
        TextPos after;
        Kind kind = Kind::Other;
    };
    // Puts the step's lines in place of the lines it covers and keeps those instead, so that the
    // same call takes it back.
    static void exchange(ItemList& list, Step& step);
    bool extends(const Step& step, const ItemList::Replaced& change, Kind kind,
                 TextSelection before) const;

    std::vector<Step> undo_;
    std::vector<Step> redo_;
};

} // namespace vimtally
