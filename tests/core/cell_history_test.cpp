/*
 * Runs undo and redo of cell edits against a real sheet. Edits go through a helper that records
 * the change and then makes it, so history and sheet stay in step; a direct setCell stands for a
 * change the history never hears of. Undo and redo return the cell they changed, or nullopt when
 * nothing is left to do.
 */
#include "record/cell_history.h"

#include <gtest/gtest.h>

namespace {

using vimtally::CellHistory;
using vimtally::CellPos;
using vimtally::Sheet;

// Writes a cell as the user would, and records it.
void write(Sheet& sheet, CellHistory& history, CellPos cell, const std::string& text,
           bool continues = false) {
    // Must come before setCell: the old text is read from the sheet, and afterwards it would equal
    // the new one, leaving no change to record.
    history.record(cell, sheet.cell(cell.col, cell.row), text, continues);
    sheet.setCell(cell.col, cell.row, text);
}

TEST(CellHistory, TakesBackLastFirstAndMakesAgain) {
    Sheet sheet(8, 101);
    CellHistory history;
    write(sheet, history, {1, 1}, "Y");
    write(sheet, history, {2, 3}, "Y");

    EXPECT_EQ(history.undo(sheet), (CellPos{2, 3}));
    EXPECT_EQ(sheet.cell(2, 3), "");
    EXPECT_EQ(sheet.cell(1, 1), "Y");
    EXPECT_EQ(history.undo(sheet), (CellPos{1, 1}));
    EXPECT_EQ(sheet.cell(1, 1), "");
    EXPECT_EQ(history.undo(sheet), std::nullopt);

    EXPECT_EQ(history.redo(sheet), (CellPos{1, 1}));
    EXPECT_EQ(history.redo(sheet), (CellPos{2, 3}));
    EXPECT_EQ(sheet.cell(2, 3), "Y");
    EXPECT_EQ(history.redo(sheet), std::nullopt);
}

TEST(CellHistory, AnEditTypedOnGoesBackWhole) {
    Sheet sheet(8, 101);
    sheet.setCell(3, 4, "Y");
    CellHistory history;
    write(sheet, history, {3, 4}, "a");
    // Joined to the edit before it, making one change from "Y" to "ab": a single undo skips "a".
    write(sheet, history, {3, 4}, "ab", true);
    write(sheet, history, {3, 5}, "c", true); // another cell: a change of its own

    EXPECT_EQ(history.undo(sheet), (CellPos{3, 5}));
    EXPECT_EQ(history.undo(sheet), (CellPos{3, 4}));
    EXPECT_EQ(sheet.cell(3, 4), "Y");
    EXPECT_EQ(history.undo(sheet), std::nullopt);
}

TEST(CellHistory, NothingIsRecordedForAnUnchangedCell) {
    Sheet sheet(8, 101);
    sheet.setCell(1, 1, "Y");
    CellHistory history;
    write(sheet, history, {1, 1}, "Y");
    write(sheet, history, {1, 2}, "x");
    write(sheet, history, {1, 2}, "", true); // typed and rubbed out: no change left
    EXPECT_EQ(history.undo(sheet), std::nullopt);
}

TEST(CellHistory, PassesOverACellChangedSinceAndForgetsRedoOnANewChange) {
    Sheet sheet(8, 101);
    CellHistory history;
    write(sheet, history, {1, 1}, "Y");
    write(sheet, history, {2, 2}, "Y");
    sheet.setCell(2, 2, ""); // Delete cleared it

    // The newest change left "Y" in {2, 2}, which is now empty, so undo passes over it to {1, 1}.
    EXPECT_EQ(history.undo(sheet), (CellPos{1, 1}));
    EXPECT_EQ(sheet.cell(2, 2), "");
    write(sheet, history, {4, 4}, "Y");
    EXPECT_EQ(history.redo(sheet), std::nullopt);
    EXPECT_EQ(sheet.cell(1, 1), "");

    sheet.setRowCount(3); // the cell left the sheet
    EXPECT_EQ(history.undo(sheet), std::nullopt);
}

} // namespace
