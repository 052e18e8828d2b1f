/*
 * Turns edits of an ItemList into steps on an undo stack and a redo stack. record() pushes a step
 * or merges it into the last one; undo() and redo() swap a step's lines with the list's through
 * exchange() and move the step to the other stack. Steps name lines by number, so they fit the
 * list only when taken back in reverse order.
 */
#include "ui/line_editor/edit_history.h"

namespace vimtally {

bool EditHistory::extends(const Step& step, const ItemList::Replaced& change, Kind kind,
                          TextSelection before) const {
    if (kind == Kind::Other || step.kind != kind || before.anchor != before.caret)
        return false;
    const bool sameLine = step.lineCount == 1 && change.firstLine == step.firstLine &&
                          change.addedLines == 1 && change.removed.lineCount() == 1;
    return sameLine && before.caret == step.after;
}

void EditHistory::record(ItemList::Replaced change, Kind kind, TextSelection before,
                         TextPos after) {
    redo_.clear();
    if (!undo_.empty() && extends(undo_.back(), change, kind, before)) {
        // The step already holds the line as it was before the first key, so the newer removed
        // line is dropped: after typing a, b and c one undo takes back all three.
        undo_.back().after = after;
        return;
    }
    Step step;
    step.firstLine = change.firstLine;
    step.lines = std::move(change.removed);
    step.lineCount = change.addedLines;
    step.before = before;
    step.after = after;
    step.kind = kind;
    undo_.push_back(std::move(step));
}

void EditHistory::exchange(ItemList& list, Step& step) {
    // Counted first, because the next line moves step.lines away and fills it with the lines taken
    // out.
    const std::size_t putBack = step.lines.lineCount();
    step.lines = list.replaceLines(step.firstLine, step.lineCount, std::move(step.lines));
    step.lineCount = putBack;
}

std::optional<TextSelection> EditHistory::undo(ItemList& list) {
    if (undo_.empty())
        return std::nullopt;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    exchange(list, step);
    const TextSelection shown = step.before;
    redo_.push_back(std::move(step));
    return shown;
}

std::optional<TextSelection> EditHistory::redo(ItemList& list) {
    if (redo_.empty())
        return std::nullopt;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    exchange(list, step);
    // A redone step is whole: typing after it starts a new one.
    step.kind = Kind::Other;
    const TextSelection shown{step.after, step.after};
    undo_.push_back(std::move(step));
    return shown;
}

void EditHistory::clear() {
    undo_.clear();
    redo_.clear();
}

} // namespace vimtally
