#include "record/sheet.h"
#include "record/sheet_rules.h"

#include <gtest/gtest.h>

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

TEST(Marks, TitleCellsCountAndAreCleared) {
    Sheet sheet(8, 101);
    sheet.setRowTitles({"", "Y", "Salmon"});
    sheet.setCell(1, 2, "Y");
    sheet.setCell(7, 100, "Y");
    sheet.setCell(4, 0, "Y");
    EXPECT_EQ(vimtally::countMarks(sheet), 4);
    vimtally::clearMarks(sheet);
    EXPECT_EQ(vimtally::countMarks(sheet), 0);
    EXPECT_EQ(sheet.cell(0, 1), "");
    EXPECT_EQ(sheet.cell(0, 2), "Salmon");
}

TEST(Marks, WeekScoreWeighsEachSheet) {
    Sheet health(8, 101), indulge(8, 101), exercise(8, 101);
    EXPECT_EQ(vimtally::weekScore(health, indulge, exercise), 0);
    health.setCell(1, 1, "Y");
    health.setCell(2, 1, "Y");
    indulge.setCell(1, 1, "Y");
    exercise.setCell(0, 5, "Y"); // an item named "Y" is a mark too
    EXPECT_EQ(vimtally::weekScore(health, indulge, exercise), 2 * 30 - 20 + 50);
    EXPECT_EQ(vimtally::weekScore(Sheet(8, 101), health, Sheet(8, 101)), -40);
}

TEST(Marks, ReadOutCountsFromOne) {
    EXPECT_EQ(vimtally::readOutText({1, 1}), "Column 2,Row 2");
    EXPECT_EQ(vimtally::readOutText({7, 100}), "Column 8,Row 101");
}

} // namespace
