/*
 * Checks which cells count as marks, which rows name an item, and how marks add up to a week's
 * score. A mark is exactly "Y" in a day cell, columns 1 to 7 from row 1 down; the same text
 * elsewhere is a name or a title. The tests place "Y" inside and outside that area, then count,
 * clear or score it.
 */
#include "record/sheet.h"
#include "record/sheet_rules.h"
#include "record/week.h"
#include "record/week_rules.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

using vimtally::Sheet;

struct MarkCase {
    const char* name;
    std::string text;
    bool isMark;
};

void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

class MarkText : public ::testing::TestWithParam<MarkCase> {};

// Counting and clearing have to agree on what a mark is. Text close to it, such as "y" or "Y ", is
// not counted and must come through the clearing untouched.
TEST_P(MarkText, OnlyTheExactMarkCountsAndIsCleared) {
    const auto& c = GetParam();
    Sheet sheet(8, 101);
    sheet.setCell(3, 7, c.text);
    EXPECT_EQ(vimtally::countMarks(sheet), c.isMark ? 1 : 0);
    vimtally::clearMarks(sheet);
    EXPECT_EQ(sheet.cell(3, 7), c.isMark ? "" : c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkText,
    ::testing::Values(MarkCase{"Mark", "Y", true}, MarkCase{"Lower", "y", false},
                      MarkCase{"TrailingSpace", "Y ", false}, MarkCase{"LeadingSpace", " Y", false},
                      MarkCase{"Word", "Yes", false}, MarkCase{"Double", "YY", false},
                      MarkCase{"Space", " ", false}),
    [](const auto& info) { return std::string(info.param.name); });

// An item or a day named "Y" is a name, not a mark: only the day cells count and are cleared.
TEST(Marks, OnlyDayCellsCountAndAreCleared) {
    // Two columns wider than the name and seven days, to have cells past Sunday.
    Sheet sheet(10, 101);
    // Titles are laid down from row 0, so the first "Y" lands in the corner and the second names
    // row 1.
    sheet.setRowTitles({"Y", "Y", "Salmon"});
    sheet.setCell(4, 0, "Y");
    sheet.setCell(1, 2, "Y");
    sheet.setCell(7, 100, "Y");
    sheet.setCell(8, 3, "Y"); // a column past Sunday, from an edited file
    // The two are (1, 2) and (7, 100), the latter in the last day column and last row. The other
    // four are checked below to be still there.
    EXPECT_EQ(vimtally::countMarks(sheet), 2);
    vimtally::clearMarks(sheet);
    EXPECT_EQ(sheet.cell(1, 2), "");
    EXPECT_EQ(sheet.cell(7, 100), "");
    for (const auto& [col, row] : {std::pair{0, 0}, {0, 1}, {4, 0}, {8, 3}})
        EXPECT_EQ(sheet.cell(col, row), "Y") << col << "," << row;
}

// Salmon falls in row 0 and so names no item, though its text shows. Two spaces in row 2 show
// nothing, and "Y" in row 4 is a name like any other.
TEST(Marks, ARowNamesAnItemWhenItsNameShowsSomething) {
    Sheet sheet(8, 101);
    sheet.setRowTitles({"Salmon", "Beans", "  ", "", "Y"});
    EXPECT_FALSE(vimtally::namesItem(sheet, 0)); // the day titles' row
    EXPECT_TRUE(vimtally::namesItem(sheet, 1));
    EXPECT_FALSE(vimtally::namesItem(sheet, 2));
    EXPECT_FALSE(vimtally::namesItem(sheet, 3));
    EXPECT_TRUE(vimtally::namesItem(sheet, 4));
    EXPECT_FALSE(vimtally::namesItem(sheet, 100));
}

TEST(Marks, WeekScoreWeighsEachSheet) {
    vimtally::Week week;
    EXPECT_EQ(vimtally::weekScore(week), 0);
    week.sheet(vimtally::healthyFood).setCell(1, 1, "Y");
    week.sheet(vimtally::healthyFood).setCell(2, 1, "Y");
    week.sheet(vimtally::indulgences).setCell(1, 1, "Y");
    week.sheet(vimtally::exercises).setCell(7, 99, "Y");
    week.sheet(vimtally::exercises).setCell(0, 5, "Y"); // an item named "Y" is no mark
    // Two healthy food marks at 30, one indulgence at -20 and one exercise at 50 make 90.
    EXPECT_EQ(vimtally::weekScore(week), 2 * 30 - 20 + 50);
    week.sheet(vimtally::exercises).setCell(7, 99, "");
    week.sheet(vimtally::indulgences).setCell(2, 1, "Y");
    week.sheet(vimtally::indulgences).setCell(3, 1, "Y");
    // The exercise is gone and there are three indulgences now: 60 - 60 = 0, so a score of zero
    // does not mean an empty week.
    EXPECT_EQ(vimtally::weekScore(week), 0);
}

// Cells are numbered from zero, column first, and read out one higher: {7, 100} is column 8, row
// 101.
TEST(Marks, ReadOutCountsFromOne) {
    EXPECT_EQ(vimtally::readOutText({1, 1}), "Column 2,Row 2");
    EXPECT_EQ(vimtally::readOutText({7, 100}), "Column 8,Row 101");
}

} // namespace
