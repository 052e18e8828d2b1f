/*
 * Merges two edited copies of a sheet against their base, starting from a copy of ours. Each row
 * is read from all three sheets at one common width, so rows can be compared whole even when the
 * sheets differ in size. Only rows changed on both sides reach mergeRow, and the first conflict
 * there ends the whole merge.
 */
#include "record/sheet_merge.h"

#include "record/sheet_rules.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vimtally {

namespace {

std::vector<std::string> rowOf(const Sheet& sheet, int row, int cols) {
    std::vector<std::string> cells(static_cast<std::size_t>(cols));
    // Cells past the sheet's own counts stay empty strings, so a row one side added compares with
    // an empty base row.
    if (row < sheet.rowCount())
        for (int col = 0; col < std::min(cols, sheet.colCount()); ++col)
            cells[static_cast<std::size_t>(col)] = sheet.cell(col, row);
    return cells;
}

// One row changed on both sides; nullopt when that cannot be put together safely.
std::optional<std::vector<std::string>> mergeRow(const std::vector<std::string>& base,
                                                 const std::vector<std::string>& ours,
                                                 const std::vector<std::string>& theirs) {
    if (ours == theirs)
        return ours;
    // The item names must match exactly, since the cells after column 0 belong to that item.
    if (base.front() != ours.front() || base.front() != theirs.front())
        return std::nullopt;
    std::vector<std::string> merged = ours;
    for (std::size_t col = 1; col < merged.size(); ++col) {
        // With base "", ours "Y" and theirs "", neither branch applies and our "Y" stays; with
        // ours "" and theirs "Y", theirs is taken.
        if (ours[col] == base[col])
            merged[col] = theirs[col];
        else if (theirs[col] != base[col] && theirs[col] != ours[col] &&
                 !(isBlank(ours[col]) && isBlank(theirs[col])))
            return std::nullopt; // emptied on both sides is the same change, however spelt
    }
    return merged;
}

} // namespace

std::optional<Sheet> mergeSheets(const Sheet& base, const Sheet& ours, const Sheet& theirs) {
    const int rows = std::max(ours.rowCount(), theirs.rowCount());
    const int cols = std::max({1, ours.colCount(), theirs.colCount()});
    Sheet merged = ours;
    merged.setColCount(cols);
    merged.setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const std::vector<std::string> baseRow = rowOf(base, row, cols);
        const std::vector<std::string> ourRow = rowOf(ours, row, cols);
        const std::vector<std::string> theirRow = rowOf(theirs, row, cols);
        // A row changed by ours alone meets neither condition and stays as it was copied.
        if (ourRow == baseRow) {
            merged.setRow(row, theirRow);
        } else if (theirRow != baseRow) {
            const std::optional<std::vector<std::string>> both =
                mergeRow(baseRow, ourRow, theirRow);
            if (!both)
                return std::nullopt;
            merged.setRow(row, *both);
        }
    }
    return merged;
}

} // namespace vimtally
