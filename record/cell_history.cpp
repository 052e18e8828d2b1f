/*
 * Keeps two stacks of cell changes and moves entries between them: undo takes from the done stack
 * and redo from the undone one. Both use one routine, told by member pointers which text the cell
 * must hold now and which it gets.
 */
#include "record/cell_history.h"

#include <utility>

namespace vimtally {

namespace {

// A cell outside the sheet counts as not holding the text, so its change is dropped.
bool holds(const Sheet& sheet, CellPos cell, const std::string& text) {
    return sheet.contains(cell) && sheet.cell(cell.col, cell.row) == text;
}

} // namespace

void CellHistory::record(CellPos cell, std::string before, std::string after, bool continues) {
    // Any new record ends redo, even one that changes nothing.
    undone_.clear();
    if (continues && !done_.empty() && done_.back().cell == cell) {
        // The joined entry keeps its first `before`: "a" to "ab" and back to "a" cancels out and
        // leaves no entry.
        done_.back().after = std::move(after);
        if (done_.back().after == done_.back().before)
            done_.pop_back();
        return;
    }
    if (before != after)
        done_.push_back({cell, std::move(before), std::move(after)});
}

std::optional<CellPos> CellHistory::undo(Sheet& sheet) {
    return takeBack(sheet, done_, undone_, &Change::after, &Change::before);
}

std::optional<CellPos> CellHistory::redo(Sheet& sheet) {
    return takeBack(sheet, undone_, done_, &Change::before, &Change::after);
}

std::optional<CellPos> CellHistory::takeBack(Sheet& sheet, std::vector<Change>& from,
                                             std::vector<Change>& to, std::string Change::*now,
                                             std::string Change::*then) {
    while (!from.empty()) {
        Change change = std::move(from.back());
        from.pop_back();
        // A cell something else has written since is not the history's to change.
        if (!holds(sheet, change.cell, change.*now))
            continue;
        sheet.setCell(change.cell.col, change.cell.row, change.*then);
        const CellPos cell = change.cell;
        to.push_back(std::move(change));
        return cell;
    }
    return std::nullopt;
}

} // namespace vimtally
