/*
 * Checks the text form of a sheet: a line with the row count, one with the column count, then a
 * line of comma-separated cells for each row. saveGrid and loadGrid are run against files in a
 * temporary folder, and the results are compared as exact bytes or as cells. Loads go into sheets
 * filled with "old" where it matters which cells were touched. The failure cases fix both the
 * message and the state left behind, since a load changes the sheet step by step and does not undo
 * earlier steps.
 */
#include "error_of.h"
#include "storage/grid_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

using vimtally::Sheet;
using Texts = std::vector<std::string>;

// The counts are written as given and not checked against rowLines, so callers have to keep the
// two in agreement.
std::string sheetFile(int rows, int cols, const std::vector<std::string>& rowLines) {
    std::string bytes = std::to_string(rows) + "\r\n" + std::to_string(cols) + "\r\n";
    for (const auto& line : rowLines)
        bytes += line + "\r\n";
    return bytes;
}

// A sheet that shows which of its cells a load changed.
Sheet filledSheet(int cols, int rows) {
    // Sheet and setCell take the column first, while sheetFile takes the rows first, as the file
    // does.
    Sheet sheet(cols, rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            sheet.setCell(c, r, "old");
    return sheet;
}

using GridFile = TempDirTest;

TEST_F(GridFile, ProgramSheetRoundTripsByteForByte) {
    Sheet sheet(8, 101);
    sheet.setColTitles({"", "MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"});
    sheet.setRowTitles({"", "Runner Beans", "say \"hi\"", "a,b", "caf\xE9"});
    for (int r = 1; r < 101; ++r)
        for (int c = 1; c < 8; ++c)
            sheet.setCell(c, r, (r + c) % 3 == 0 ? "Y" : " ");
    // A sheet that went through one start and exit: empty cells hold a space, except a last one.
    for (int r = 0; r < 101; ++r)
        if (sheet.cell(0, r).empty())
            sheet.setCell(0, r, " ");
    // An empty field before a comma loads as a space, but one after the last comma loads as empty.
    // This cell, the last of the last row, covers the second case.
    sheet.setCell(7, 100, "");

    vimtally::saveGrid(sheet, "Hfood.txt");
    const std::string bytes = readFile("Hfood.txt");
    EXPECT_TRUE(
        bytes.starts_with("101\r\n8\r\n\" \",MON,TUE,WED,THU,FRI,SAT,SUN\r\n\"Runner Beans\","))
        << bytes.substr(0, 60);
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    // Two count lines and 101 row lines.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 103);

    // Another size and other contents, so that the load has to set the counts and every cell
    // itself.
    Sheet loaded = filledSheet(3, 5);
    vimtally::loadGrid(loaded, "hfood.txt");
    ASSERT_EQ(loaded.rowCount(), 101);
    ASSERT_EQ(loaded.colCount(), 8);
    for (int r = 0; r < 101; ++r)
        EXPECT_EQ(loaded.row(r), sheet.row(r)) << "row " << r;

    // Saving what was loaded must give the same bytes, or the file would change at every start and
    // exit.
    vimtally::saveGrid(loaded, "Hfood.txt");
    EXPECT_EQ(readFile("Hfood.txt"), bytes);
}

TEST_F(GridFile, WritesRowsInCommaText) {
    Sheet sheet(8, 2);
    sheet.setRow(0, {"", "MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"});
    sheet.setRow(1, {"Runner Beans", "", "Y", "", "", "", "", ""});
    vimtally::saveGrid(sheet, "indsave.txt");
    EXPECT_EQ(readFile("indsave.txt"),
              sheetFile(2, 8, {",MON,TUE,WED,THU,FRI,SAT,SUN", "\"Runner Beans\",,Y,,,,,"}));

    // A row whose single cell is empty is written as a pair of quotes, since a bare line would
    // look like a row without fields. It loads as a space, as the check below shows.
    Sheet narrow(1, 2);
    vimtally::saveGrid(narrow, "EXEsave.txt");
    EXPECT_EQ(readFile("EXEsave.txt"), sheetFile(2, 1, {"\"\"", "\"\""}));
    vimtally::loadGrid(narrow, "EXEsave.txt");
    EXPECT_EQ(narrow.cell(0, 1), " ");
}

TEST_F(GridFile, RowLinesFillFromColumnZero) {
    // The first row has two fields too many, which are dropped. The second has three of eight: its
    // empty middle field becomes a space, and the cells after "Y" are cleared, not left as "old".
    // The empty line clears its whole row, and the line after the third row is not read.
    writeFile("g.txt",
              sheetFile(3, 8, {"a,b,c,d,e,f,g,h,i,j", "Salmon,,Y", ""}) + "ignored line\r\n");
    Sheet sheet = filledSheet(8, 3);
    vimtally::loadGrid(sheet, "g.txt");
    EXPECT_EQ(sheet.row(0), (Texts{"a", "b", "c", "d", "e", "f", "g", "h"}));
    EXPECT_EQ(sheet.row(1), (Texts{"Salmon", " ", "Y", "", "", "", "", ""}));
    EXPECT_EQ(sheet.row(2), Texts(8));
}

// The two lines as they stand in the file, and the counts the sheet must have after loading them.
struct CountCase {
    const char* name;
    std::string rowLine;
    std::string colLine;
    int rows;
    int cols;
    int fixedRows;
    int fixedCols;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class GridCounts : public TempDirTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(GridCounts, AreReadFromTheFirstTwoLines) {
    const auto& c = GetParam();
    std::string bytes = c.rowLine + "\r\n" + c.colLine + "\r\n";
    // One line for each expected row, not for the number in the file: a count of "0" or "-5" still
    // gives a sheet with one row, which takes its text from this line.
    for (int r = 0; r < c.rows; ++r)
        bytes += "x\r\n";
    writeFile("g.txt", bytes);
    Sheet sheet;
    vimtally::loadGrid(sheet, "g.txt");
    EXPECT_EQ(sheet.rowCount(), c.rows);
    EXPECT_EQ(sheet.colCount(), c.cols);
    EXPECT_EQ(sheet.fixedRows(), c.fixedRows);
    EXPECT_EQ(sheet.fixedCols(), c.fixedCols);
    // The last row has its text, so the load went through all the rows and not just the counts.
    EXPECT_EQ(sheet.cell(0, c.rows - 1), "x");
}

// Counts below 1 become 1. A fixed row or column needs a count of at least 2, so "1" and "2" give
// no fixed row but one fixed column. A leading "$" or "x" marks a hexadecimal number: "$10" is 16.
// The last case is the largest size that is accepted.
INSTANTIATE_TEST_SUITE_P(Cases, GridCounts,
                         ::testing::Values(CountCase{"Usual", "101", "8", 101, 8, 1, 1},
                                           CountCase{"LeadingSpaces", "  101", "  8", 101, 8, 1, 1},
                                           CountCase{"Zero", "0", "0", 1, 1, 0, 0},
                                           CountCase{"Negative", "-5", "-5", 1, 1, 0, 0},
                                           CountCase{"OneRowTwoCols", "1", "2", 1, 2, 0, 1},
                                           CountCase{"Hex", "$10", "x3", 16, 3, 1, 1},
                                           CountCase{"AtTheBounds", "10000", "100", 10000, 100, 1,
                                                     1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected state is that of a sheet of 4 rows and 3 columns, all "old", after the load has
// stopped partway.
struct FailCase {
    const char* name;
    std::string bytes;
    std::string message;
    int rows; // the counts afterwards
    int cols;
    Texts row0; // rows 0 and 1 afterwards
    Texts row1;
};

void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class GridLoadFails : public TempDirTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(GridLoadFails, KeepingWhatWasDoneBefore) {
    const auto& c = GetParam();
    writeFile("g.txt", c.bytes);
    Sheet sheet = filledSheet(3, 4);
    EXPECT_EQ(errorOf([&] { vimtally::loadGrid(sheet, "g.txt"); }), c.message);
    EXPECT_EQ(sheet.rowCount(), c.rows);
    EXPECT_EQ(sheet.colCount(), c.cols);
    EXPECT_EQ(sheet.row(0), c.row0);
    EXPECT_EQ(sheet.row(1), c.row1);
}

// A row as filledSheet leaves it, which the failed load did not reach.
const Texts old3 = {"old", "old", "old"};

INSTANTIATE_TEST_SUITE_P(
    Cases, GridLoadFails,
    ::testing::Values(
        FailCase{"EmptyFile", "", "List index out of bounds (0)", 4, 3, old3, old3},
        FailCase{"NulFirst",
                 std::string("\0"
                             "4\r\n",
                             4),
                 "List index out of bounds (0)", 4, 3, old3, old3},
        FailCase{"OnlyRowCount", "101", "List index out of bounds (1)", 101, 3, old3, old3},
        FailCase{"RowsMissing",
                 "5\r\n3\r\na,b,c\r\n",
                 "List index out of bounds (3)",
                 5,
                 3,
                 {"a", "b", "c"},
                 old3},
        FailCase{"TrailingSpace", "101 \r\n8\r\n", "'101 ' is not a valid integer value", 4, 3,
                 old3, old3},
        FailCase{"BadColumnCount", "2\r\n3 cols\r\n", "'3 cols' is not a valid integer value", 2, 3,
                 old3, old3},
        FailCase{"EmptyCountLine", "\r\n8\r\n", "'' is not a valid integer value", 4, 3, old3,
                 old3},
        FailCase{"HugeRowCount", "2147483647\r\n8\r\n",
                 "Sheet file g.txt has too many rows (2147483647; at most 10000)", 4, 3, old3,
                 old3},
        FailCase{"HugeColumnCount", "2\r\n101\r\n",
                 "Sheet file g.txt has too many columns (101; at most 100)", 2, 3, old3, old3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridFile, MissingFileChangesNothing) {
    Sheet sheet;
    EXPECT_EQ(errorOf([&] { vimtally::loadGrid(sheet, "EXEsave.txt"); }),
              "Cannot open file EXEsave.txt");
    // These are the values a default Sheet starts with, so the failed open came before any change.
    EXPECT_EQ(sheet.rowCount(), 100);
    EXPECT_EQ(sheet.cell(0, 1), "Runner Beans");
}

// The entry found is "hfood.txt", but the message has to give the name the caller used.
TEST_F(GridFile, CannotCreateNamesTheFileAsAsked) {
    writeFile("hfood.txt", "old");
    ASSERT_EQ(::chmod("hfood.txt", 0444), 0);
    EXPECT_EQ(errorOf([] { vimtally::saveGrid(Sheet(), "Hfood.txt"); }),
              "Cannot create file Hfood.txt");
    EXPECT_EQ(readFile("hfood.txt"), "old");
}

} // namespace
