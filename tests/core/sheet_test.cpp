/*
 * Checks the grid behind a week's sheet: its starting shape, titles, bounds, count changes,
 * selection and observer events. Positions are given column first, then row, so cell(0, 3) is the
 * title of row 3. Tests change a sheet and read it back through cell(), row() or column0. Where
 * events matter, a SelectedCells watches the sheet and records each position it announces, and
 * CountChange starts its tests from a parked selection so that both a move and the lack of one can
 * be seen.
 */
#include "record/sheet.h"
#include "record/sheet_rules.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using vimtally::CellPos;
using vimtally::Sheet;
using Texts = std::vector<std::string>;

// The result has one entry per row, blank ones included, so comparing it checks the row count as
// well as the texts.
Texts column0(const Sheet& sheet) {
    Texts texts;
    for (int r = 0; r < sheet.rowCount(); ++r)
        texts.push_back(sheet.cell(0, r));
    return texts;
}

TEST(Sheet, NewSheetHasTheDesignShape) {
    const Sheet sheet;
    EXPECT_EQ(sheet.colCount(), 8);
    EXPECT_EQ(sheet.rowCount(), 100);
    EXPECT_EQ(sheet.fixedCols(), 1);
    EXPECT_EQ(sheet.fixedRows(), 1);
    EXPECT_EQ(sheet.row(0), (Texts{"", "MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"}));
    EXPECT_EQ(sheet.cell(0, 1), "Runner Beans");
    EXPECT_EQ(sheet.cell(0, 3), "Cauliflower");
    EXPECT_EQ(sheet.cell(0, 4), "");
    EXPECT_EQ(sheet.current(), (CellPos{1, 1}));
    EXPECT_EQ(sheet.anchor(), (CellPos{1, 1}));
}

struct TitlesCase {
    const char* name;
    Texts titles;
    Texts firstRows; // column 0 of rows 0.. as far as given; every later row is empty
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TitlesCase; a failing case is then reported by its name.
void PrintTo(const TitlesCase& c, std::ostream* os) {
    *os << c.name;
}

class RowTitles : public ::testing::TestWithParam<TitlesCase> {};

TEST_P(RowTitles, FillColumnZeroFromTheCornerDown) {
    const auto& c = GetParam();
    Sheet sheet(8, 101);
    // Every title starts as "old", so a row that setRowTitles fails to empty past the end of the
    // list shows up in the comparison.
    for (int r = 0; r < 101; ++r)
        sheet.setCell(0, r, "old");
    sheet.setRowTitles(c.titles);

    Texts expected = c.firstRows;
    // Pads with empty strings up to the 101 rows: for {"Apple", "Pear"} rows 2 to 100 are expected
    // empty, and for the empty list all rows are.
    expected.resize(101);
    EXPECT_EQ(column0(sheet), expected);
}

Texts numbered(int count) {
    Texts texts;
    for (int i = 0; i < count; ++i)
        texts.push_back("item " + std::to_string(i));
    return texts;
}

// LongerThanTheSheet gives 150 titles to 101 rows: "item 0" to "item 100" are kept and the other
// 49 are dropped. Each case's name becomes part of a test name, so it must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowTitles,
    ::testing::Values(TitlesCase{"BlankFirst",
                                 {"", "Cauliflower", "Runner Beans", "Salmon"},
                                 {"", "Cauliflower", "Runner Beans", "Salmon"}},
                      TitlesCase{"NoBlankPutsFirstInCorner", {"Apple", "Pear"}, {"Apple", "Pear"}},
                      TitlesCase{"TwoBlanks", {"", "", "Oats"}, {"", "", "Oats"}},
                      TitlesCase{"Empty", {}, {}},
                      TitlesCase{"LongerThanTheSheet", numbered(150), numbered(101)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sheet, ShrunkenTitlesLeaveMarksWhereTheyWere) {
    Sheet sheet(8, 101);
    sheet.setRowTitles({"", "Apple", "Bread", "Cheese"});
    sheet.setCell(2, 3, "Y");
    // Going from four titles to two empties the title of row 3, but the mark in column 2 of that
    // row stays: marks are not moved or cleared along with titles.
    sheet.setRowTitles({"", "Apple"});
    EXPECT_EQ(sheet.cell(0, 3), "");
    EXPECT_EQ(sheet.cell(2, 3), "Y");
    EXPECT_EQ(vimtally::countMarks(sheet), 1);
}

TEST(Sheet, ColumnTitlesFillRowZero) {
    Sheet sheet(4, 10);
    sheet.setCell(3, 0, "old");
    // Five titles meet four columns, so "THU" is dropped and "WED" replaces the "old" in column 3.
    // The shorter list afterwards empties columns 1 to 3.
    sheet.setColTitles({"c", "MON", "TUE", "WED", "THU"});
    EXPECT_EQ(sheet.row(0), (Texts{"c", "MON", "TUE", "WED"}));
    sheet.setColTitles({"x"});
    EXPECT_EQ(sheet.row(0), (Texts{"x", "", "", ""}));
}

TEST(Sheet, SetRowEmptiesTheRestAndDropsExtras) {
    Sheet sheet(3, 2);
    sheet.setRow(1, {"a", "b", "c"});
    sheet.setRow(1, {"x"});
    EXPECT_EQ(sheet.row(1), (Texts{"x", "", ""}));
    sheet.setRow(1, {"1", "2", "3", "4", "5"});
    EXPECT_EQ(sheet.row(1), (Texts{"1", "2", "3"}));
}

TEST(Sheet, CellsOutsideReadEmptyAndIgnoreWrites) {
    Sheet sheet(8, 101);
    // Valid columns are 0 to 7 and valid rows 0 to 100, so 8 and 101 are the first indexes past
    // the end.
    sheet.setCell(8, 0, "Y");
    sheet.setCell(0, 101, "Y");
    sheet.setCell(-1, 0, "Y");
    EXPECT_EQ(sheet.cell(8, 0), "");
    EXPECT_EQ(sheet.cell(-1, 0), "");
    EXPECT_EQ(vimtally::countMarks(sheet), 0);
}

TEST(Sheet, CountChangesKeepTheCellsThatRemain) {
    Sheet sheet(8, 101);
    sheet.setCell(3, 5, "Y");
    sheet.setCell(7, 100, "last");
    // Widening must keep each text at its own column and row, including the one in the last cell
    // of the old shape.
    sheet.setColCount(10);
    EXPECT_EQ(sheet.cell(3, 5), "Y");
    EXPECT_EQ(sheet.cell(7, 100), "last");
    // Three columns leave only 0 to 2, which cuts off both texts. Growing back to 8 by 101 must
    // give empty cells, not the earlier contents.
    sheet.setColCount(3);
    sheet.setRowCount(50);
    sheet.setColCount(8);
    sheet.setRowCount(101);
    EXPECT_EQ(sheet.cell(3, 5), "");
    EXPECT_EQ(sheet.cell(7, 100), "");
}

// A count of 0 or -5 is raised to 1, and a single row or column is no longer a fixed title. The
// two directions are independent: fixedCols stays 1 until the columns shrink too.
TEST(Sheet, CountsBelowOneBecomeOneWithoutTitles) {
    Sheet sheet(8, 101);
    sheet.setRowCount(0);
    EXPECT_EQ(sheet.rowCount(), 1);
    EXPECT_EQ(sheet.fixedRows(), 0);
    EXPECT_EQ(sheet.fixedCols(), 1);
    sheet.setColCount(-5);
    EXPECT_EQ(sheet.colCount(), 1);
    EXPECT_EQ(sheet.fixedCols(), 0);
}

// The cells a sheet raised its select-cell event for.
class SelectedCells : public vimtally::SheetObserver {
public:
    explicit SelectedCells(Sheet& sheet) : sheet_(sheet) { sheet_.addObserver(this); }
    ~SelectedCells() {
        // Once sheetDestroyed has set the flag, sheet_ refers to a sheet that is gone and must not
        // be touched.
        if (!outlived)
            sheet_.removeObserver(this);
    }

    std::vector<CellPos> cells;
    bool outlived = false;

private:
    void selectingCell(CellPos cell) override { cells.push_back(cell); }
    void sheetDestroyed() override { outlived = true; }
    Sheet& sheet_;
};

class CountChange : public ::testing::Test {
protected:
    void SetUp() override {
        // Parking raises no event, so although the observer is already attached, selected is still
        // empty when a test begins.
        vimtally::parkSelection(sheet, vimtally::healthyFood);
        ASSERT_TRUE(sheet.isParked());
    }

    Sheet sheet{8, 101};
    // Declared after sheet so that it is destroyed first and can still unregister from a living
    // sheet; selected refers into it and so comes after it.
    SelectedCells events{sheet};
    std::vector<CellPos>& selected = events.cells;
};

TEST_F(CountChange, ParkedSheetMovesToTheLastCellOnce) {
    sheet.setRowCount(120);
    // With 8 columns and 120 rows the last cell is {7, 119}, reckoned from the new count. Current
    // cell and anchor both go there, with a single event.
    EXPECT_EQ(selected, (std::vector<CellPos>{{7, 119}}));
    EXPECT_EQ(sheet.current(), (CellPos{7, 119}));
    EXPECT_EQ(sheet.anchor(), (CellPos{7, 119}));
    EXPECT_FALSE(sheet.isParked());
}

TEST_F(CountChange, SameCountDoesNothing) {
    sheet.setRowCount(101);
    sheet.setColCount(8);
    EXPECT_TRUE(selected.empty());
    EXPECT_TRUE(sheet.isParked());
}

TEST_F(CountChange, CurrentCellInsideStaysWithoutEvent) {
    sheet.setSelection({2, 3}, {2, 3});
    sheet.setRowCount(50);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(sheet.current(), (CellPos{2, 3}));
    // Only columns 0 and 1 remain, so the current cell goes from column 2 to column 1 and keeps
    // row 3. The earlier cut to 50 rows left row 3 inside and so raised nothing.
    sheet.setColCount(2);
    EXPECT_EQ(selected, (std::vector<CellPos>{{1, 3}}));
    EXPECT_EQ(sheet.current(), (CellPos{1, 3}));
}

TEST(Sheet, SelectionIsSetWithoutCheckOrEvent) {
    Sheet sheet(8, 101);
    const SelectedCells events(sheet);
    for (const auto& category :
         {vimtally::healthyFood, vimtally::indulgences, vimtally::exercises}) {
        vimtally::parkSelection(sheet, category);
        EXPECT_EQ(sheet.anchor(), category.parkedAnchor);
        EXPECT_EQ(sheet.current(), category.parkedCurrent);
        EXPECT_TRUE(sheet.isParked());
    }
    // A current cell far outside the 8 by 101 sheet raises no event either, and the sheet no
    // longer counts as parked.
    sheet.setSelection({1, 1}, {200, 200});
    EXPECT_FALSE(sheet.isParked());
    EXPECT_TRUE(events.cells.empty());
}

TEST(Sheet, MovingTheCurrentCellRaisesSelectCellFirst) {
    Sheet sheet(8, 101);
    const SelectedCells events(sheet);
    sheet.moveCurrent({3, 4});
    sheet.moveCurrent({3, 4}); // already current: no event
    // With true the anchor stays at {3, 4} while the current cell goes on to {5, 6}; without it
    // the anchor follows the current cell, as the first move shows.
    sheet.moveCurrent({5, 6}, true);
    EXPECT_EQ(events.cells, (std::vector<CellPos>{{3, 4}, {5, 6}}));
    EXPECT_EQ(sheet.anchor(), (CellPos{3, 4}));
    EXPECT_EQ(sheet.current(), (CellPos{5, 6}));
}

// A view that outlives the sheet it shows is a fault the view must hear of; a copy of a sheet is
// watched by nobody.
TEST(Sheet, ObserverLeftAtTheEndIsTold) {
    // Held by pointer so that the sheet can be destroyed while its observer still lives.
    auto sheet = std::make_unique<Sheet>(8, 101);
    SelectedCells events(*sheet);
    {
        // Neither the copy's move nor its end at the close of this block may reach the observer of
        // the original.
        Sheet copy = *sheet;
        copy.moveCurrent({2, 2});
    }
    EXPECT_FALSE(events.outlived);
    EXPECT_TRUE(events.cells.empty());
    sheet.reset();
    EXPECT_TRUE(events.outlived);
}

} // namespace
