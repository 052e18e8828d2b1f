/*
 * Checks that giving a saved sheet new row names from an edited item list keeps each mark with the
 * item it was made for. Row 0 holds the day titles and column 0 the names, so items begin at row
 * 1. Items are matched by name; a marked row that the list no longer names moves behind the list,
 * and an unmarked one disappears. The tests build a saved sheet, retitle it in place and read back
 * names and marks.
 */
#include "record/row_titles.h"
#include "record/sheet_rules.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using vimtally::Sheet;
using Lines = std::vector<std::string>;

// A saved sheet: row i + 1 names items[i]; marks given as (row, day column).
Sheet savedSheet(const Lines& names, const std::vector<std::pair<int, int>>& marks) {
    // Eight columns are the name and seven days; 101 rows are the day titles and room for 100
    // items.
    Sheet sheet(8, 101);
    sheet.setColTitles({"", "MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"});
    for (int row = 1; row < 101; ++row)
        for (int col = 1; col < 8; ++col)
            sheet.setCell(col, row, " "); // as a saved file gives empty cells back
    for (std::size_t i = 0; i < names.size(); ++i)
        sheet.setCell(0, static_cast<int>(i) + 1, names[i]);
    // Marks are given row first, but setCell takes the column first, so the two change places
    // here.
    for (const auto& [row, col] : marks)
        sheet.setCell(col, row, "Y");
    return sheet;
}

// Each marked cell as "name@column".
Lines marksByName(const Sheet& sheet) {
    // Sorted, so the result says which item has which mark and not in which row it stands.
    // Expected lists have to be in sorted order too.
    Lines found;
    for (int row = 1; row < sheet.rowCount(); ++row)
        for (int col = 1; col < 8; ++col)
            if (vimtally::isMark(sheet.cell(col, row)))
                found.push_back(sheet.cell(0, row) + "@" + std::to_string(col));
    std::sort(found.begin(), found.end());
    return found;
}

// Starts at row 0, so the first string is the corner and an item in row 1 comes second.
Lines names(const Sheet& sheet, int rows) {
    Lines found;
    for (int row = 0; row < rows; ++row)
        found.push_back(sheet.cell(0, row));
    return found;
}

// One blank line at the head of a list stands for the corner, and a list without it gets the same
// rows: {"", "Apple"} and {"Apple"} both put Apple in row 1. A second blank line is a row of its
// own and moves Apple to row 2. The one sheet is retitled again and again, so names from the list
// before must be gone as well.
TEST(RowTitles, TheCornerNeverTakesAnItem) {
    Sheet sheet = savedSheet({}, {});
    vimtally::titleRowsKeepingMarks(sheet, {"Apple", "Beans"});
    EXPECT_EQ(names(sheet, 4), (Lines{"", "Apple", "Beans", ""}));
    EXPECT_EQ(sheet.cell(1, 0), "MON"); // the day titles stay
    vimtally::titleRowsKeepingMarks(sheet, {"", "Apple"});
    EXPECT_EQ(names(sheet, 3), (Lines{"", "Apple", ""}));
    vimtally::titleRowsKeepingMarks(sheet, {"", "", "Apple"});
    EXPECT_EQ(names(sheet, 4), (Lines{"", "", "Apple", ""}));
    vimtally::titleRowsKeepingMarks(sheet, {"Only"});
    EXPECT_EQ(names(sheet, 3), (Lines{"", "Only", ""}));
}

// The same saved sheet, titled from lists changed in each way a user changes them.
TEST(RowTitles, MarksStayWithTheirItems) {
    // The removed item shows the rule best: Broccoli has marks, so it follows the three listed
    // items in row 4. Salmon has none and leaves no row when it is dropped. With an empty list the
    // three marked items stand in rows 1 to 3, in their old order.
    struct Case {
        const char* what;
        Lines list;
        Lines marks;
        Lines firstNames; // rows 0 to 5
    };
    // Saved: Beans (MON, TUE), Broccoli (MON, TUE), Porridge (WED), Salmon.
    const Case cases[] = {
        {"unchanged",
         {"", "Beans", "Broccoli", "Porridge", "Salmon"},
         {"Beans@1", "Beans@2", "Broccoli@1", "Broccoli@2", "Porridge@3"},
         {"", "Beans", "Broccoli", "Porridge", "Salmon", ""}},
        {"an item removed keeps its marks after the list",
         {"", "Beans", "Porridge", "Salmon"},
         {"Beans@1", "Beans@2", "Broccoli@1", "Broccoli@2", "Porridge@3"},
         {"", "Beans", "Porridge", "Salmon", "Broccoli", ""}},
        {"an item that sorts first",
         {"", "Apple", "Beans", "Broccoli", "Porridge", "Salmon"},
         {"Beans@1", "Beans@2", "Broccoli@1", "Broccoli@2", "Porridge@3"},
         {"", "Apple", "Beans", "Broccoli", "Porridge", "Salmon"}},
        {"no blank line first",
         {"Beans", "Broccoli", "Porridge", "Salmon"},
         {"Beans@1", "Beans@2", "Broccoli@1", "Broccoli@2", "Porridge@3"},
         {"", "Beans", "Broccoli", "Porridge", "Salmon", ""}},
        {"an unmarked item removed leaves nothing behind",
         {"", "Beans", "Broccoli", "Porridge"},
         {"Beans@1", "Beans@2", "Broccoli@1", "Broccoli@2", "Porridge@3"},
         {"", "Beans", "Broccoli", "Porridge", "", ""}},
        {"an empty list",
         {},
         {"Beans@1", "Beans@2", "Broccoli@1", "Broccoli@2", "Porridge@3"},
         {"", "Beans", "Broccoli", "Porridge", "", ""}},
    };
    for (const Case& c : cases) {
        // Built anew for each case, because titling changes the sheet.
        Sheet sheet = savedSheet({"Beans", "Broccoli", "Porridge", "Salmon"},
                                 {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 3}});
        vimtally::titleRowsKeepingMarks(sheet, c.list);
        EXPECT_EQ(marksByName(sheet), c.marks) << c.what;
        EXPECT_EQ(names(sheet, 6), c.firstNames) << c.what;
        EXPECT_EQ(vimtally::countMarks(sheet), 5) << c.what;
    }
}

TEST(RowTitles, AnUnchangedListGivesTheSameRows) {
    // Marks on unnamed rows (stored by an older version), text typed into a cell, a repeated
    // name and two blank lines first.
    Sheet sheet = savedSheet({"", "Yoga", "Yoga", "Zumba"}, {{1, 1}, {3, 5}, {85, 7}, {86, 1}});
    // Text that is not a mark, in Zumba's row, which has no marks. It has to survive as well.
    sheet.setCell(4, 4, "twice");
    // A copy from before the call, to compare whole rows with. The marks in rows 85 and 86, far
    // below the list, must not be drawn up behind it.
    const Sheet before = sheet;
    vimtally::titleRowsKeepingMarks(sheet, {"", "", "Yoga", "Yoga", "Zumba"});
    for (int row = 0; row < 101; ++row)
        EXPECT_EQ(sheet.row(row), before.row(row)) << row;
}

// The first saved Yoga goes to the first listed one and the second to the second: Monday's mark
// moves from row 1 to row 2, and Tuesday's from row 2 to row 3.
TEST(RowTitles, RepeatedNamesMatchInOrderAndBlankNamesMatchNothing) {
    Sheet sheet = savedSheet({"Yoga", "Yoga", ""}, {{1, 1}, {2, 2}, {3, 3}});
    vimtally::titleRowsKeepingMarks(sheet, {"", "Apple", "Yoga", "Yoga"});
    EXPECT_EQ(sheet.cell(0, 2), "Yoga");
    EXPECT_EQ(sheet.cell(1, 2), "Y");
    EXPECT_EQ(sheet.cell(2, 3), "Y");
    // The blank row's mark is not put on an item; it goes after the list, still unnamed.
    EXPECT_EQ(sheet.cell(0, 3), "Yoga");
    // Row 3 held the unnamed row's mark in this column before. The Yoga that moved in brings its
    // own empty cell along.
    EXPECT_EQ(sheet.cell(3, 3), " ");
    EXPECT_EQ(sheet.cell(0, 4), "");
    EXPECT_EQ(sheet.cell(3, 4), "Y");
    EXPECT_EQ(vimtally::countMarks(sheet), 3);
}

// A hundred items fill rows 1 to 100 and leave no row behind the list for the marked "Gone". Its
// mark then stays in row 1, under the new name "Item 100", and is not lost.
TEST(RowTitles, AFullSheetKeepsAnUnlistedRowInItsPlace) {
    Lines hundred;
    for (int i = 0; i < 100; ++i)
        hundred.push_back("Item " + std::to_string(100 + i));
    Sheet sheet = savedSheet({"Gone"}, {{1, 4}});
    vimtally::titleRowsKeepingMarks(sheet, hundred);
    EXPECT_EQ(sheet.cell(0, 1), "Item 100");
    EXPECT_EQ(sheet.cell(4, 1), "Y");
    EXPECT_EQ(vimtally::countMarks(sheet), 1);
}

} // namespace
