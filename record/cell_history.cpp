#include "record/cell_history.h"

#include <utility>

namespace vimtally {

namespace {

bool holds(const Sheet& sheet, CellPos cell, const std::string& text) {
    return sheet.contains(cell) && sheet.cell(cell.col, cell.row) == text;
}

} // namespace

void CellHistory::record(CellPos cell, std::string before, std::string after, bool continues) {
    undone_.clear();
    if (continues && !done_.empty() && done_.back().cell == cell) {
        done_.back().after = std::move(after);
        if (done_.back().after == done_.back().before)
            done_.pop_back();
        return;
    }
    if (before != after)
        done_.push_back({cell, std::move(before), std::move(after)});
}

std::optional<CellPos> CellHistory::undo(Sheet& sheet) {
    while (!done_.empty()) {
        Change change = std::move(done_.back());
        done_.pop_back();
        if (!holds(sheet, change.cell, change.after))
            continue;
        sheet.setCell(change.cell.col, change.cell.row, change.before);
        const CellPos cell = change.cell;
        undone_.push_back(std::move(change));
        return cell;
    }
    return std::nullopt;
}

std::optional<CellPos> CellHistory::redo(Sheet& sheet) {
    while (!undone_.empty()) {
        Change change = std::move(undone_.back());
        undone_.pop_back();
        if (!holds(sheet, change.cell, change.before))
            continue;
        sheet.setCell(change.cell.col, change.cell.row, change.after);
        const CellPos cell = change.cell;
        done_.push_back(std::move(change));
        return cell;
    }
    return std::nullopt;
}

} // namespace vimtally
