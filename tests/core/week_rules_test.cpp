#include "error_of.h"
#include "record/score.h"
#include "record/sheet_marking.h"
#include "record/sheet_rules.h"
#include "record/week.h"
#include "record/week_rules.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

namespace {

using vimtally::CellPos;
using vimtally::Sheet;
using vimtally::SheetMarking;
using vimtally::Week;
using Lines = std::vector<std::string>;

// A press on a day cell as the sheet's view turns it into events: the select-cell event with the
// move, then the click, then the release.
SheetMarking::Reached press(Sheet& sheet, SheetMarking& marking, CellPos cell) {
    sheet.moveCurrent(cell);
    SheetMarking::Reached reached = marking.cellReached();
    marking.released();
    return reached;
}

TEST(SheetMarking, OneArmingGivesOneMark) {
    Sheet sheet(8, 101);
    SheetMarking marking(sheet, vimtally::healthyFood);
    vimtally::parkSelection(sheet, vimtally::healthyFood);
    marking.arm();
    const SheetMarking::Reached marked = press(sheet, marking, {2, 5});
    EXPECT_EQ(marked.readOut, "Column 3,Row 6");
    EXPECT_TRUE(marked.marked);
    EXPECT_EQ(marked.cell, (CellPos{2, 5}));
    EXPECT_EQ(sheet.cell(2, 5), "Y");
    EXPECT_TRUE(sheet.isParked());
    EXPECT_FALSE(marking.isArmed());
    // Unarmed, a press moves and parks but marks nothing, the same cell included.
    const SheetMarking::Reached unmarked = press(sheet, marking, {3, 5});
    EXPECT_EQ(unmarked.readOut, "Column 4,Row 6");
    EXPECT_FALSE(unmarked.marked);
    EXPECT_EQ(sheet.cell(3, 5), "");
    marking.arm();
    press(sheet, marking, {2, 5});
    EXPECT_EQ(vimtally::countMarks(sheet), 1);
}

TEST(SheetMarking, ASheetShrinkingUnderAnArmedMarkingMarksWhereTheCurrentCellGoes) {
    Sheet sheet(8, 101);
    SheetMarking marking(sheet, vimtally::indulgences);
    sheet.setSelection({4, 90}, {4, 90});
    marking.arm();
    sheet.setRowCount(50);
    EXPECT_EQ(sheet.cell(4, 49), "Y");
}

TEST(WeekRules, CalculateKeepsOnlyAWeekAboveZero) {
    struct Case {
        int health, indulge, exercise;
        std::int32_t score;
        bool kept;
    };
    for (const Case& c : {Case{2, 1, 1, 2 * 30 - 20 + 50, true}, Case{0, 0, 0, 0, false},
                          Case{1, 3, 0, 30 - 60, false}, Case{0, 0, 20, 1000, true}}) {
        Week week;
        week.weeklyTotals = {{"000100"}, 100};
        for (int i = 0; i < c.health; ++i)
            week.healthSheet.setCell(1, 1 + i, "Y");
        for (int i = 0; i < c.indulge; ++i)
            week.indulgeSheet.setCell(2, 1 + i, "Y");
        for (int i = 0; i < c.exercise; ++i)
            week.exerciseSheet.setCell(1 + i % 7, 1 + i / 7, "Y");
        EXPECT_EQ(vimtally::scoreWeek(week), c.score);
        EXPECT_EQ(week.weekScore, c.score);
        vimtally::keepScoredWeek(week);
        const Lines expected =
            c.kept ? Lines{"000100", vimtally::scoreText(c.score)} : Lines{"000100"};
        EXPECT_EQ(week.weeklyTotals.entries(), expected) << c.score;
        EXPECT_EQ(week.weeklyTotals.runningTotal(), 100 + (c.kept ? c.score : 0));
    }
}

// The score stays shown and counted when the list refuses it.
TEST(WeekRules, AScoreTheTotalCannotTakeIsRefusedAfterItIsCounted) {
    Week week;
    week.weeklyTotals = {{}, std::numeric_limits<std::int32_t>::max()};
    week.exerciseSheet.setCell(1, 1, "Y");
    EXPECT_EQ(vimtally::scoreWeek(week), 50);
    EXPECT_EQ(errorOf([&] { vimtally::keepScoredWeek(week); }), "Integer overflow");
    EXPECT_EQ(week.weekScore, 50);
    EXPECT_TRUE(week.weeklyTotals.entries().empty());
}

TEST(WeekRules, DeleteTakesEveryMarkAndTheScore) {
    Week week;
    week.healthSheet.setCell(1, 1, "Y");
    week.indulgeSheet.setCell(0, 3, "Y"); // an item called "Y" goes too
    week.exerciseSheet.setCell(2, 2, "y");
    vimtally::scoreWeek(week);
    vimtally::deleteMarks(week);
    EXPECT_EQ(week.weekScore, 0);
    EXPECT_EQ(week.healthSheet.cell(1, 1), "");
    EXPECT_EQ(week.indulgeSheet.cell(0, 3), "");
    EXPECT_EQ(week.exerciseSheet.cell(2, 2), "y");
}

TEST(WeekRules, SortedItemsTitleTheirSheet) {
    const vimtally::SortLines sort = [](Lines lines) {
        std::stable_sort(lines.begin(), lines.end());
        return lines;
    };
    Week week;
    week.exerciseItems.setLines({{"Swim", "", "Cycle"}, false});
    vimtally::titleSheetWithItems(week, vimtally::exercises, sort);
    EXPECT_EQ(week.exerciseItems.textLines(), (vimtally::TextLines{{"", "Cycle", "Swim"}, true}));
    EXPECT_EQ(week.exerciseSheet.cell(0, 0), "");
    EXPECT_EQ(week.exerciseSheet.cell(0, 1), "Cycle");
    EXPECT_EQ(week.exerciseSheet.cell(0, 2), "Swim");
    EXPECT_EQ(week.exerciseSheet.cell(0, 3), ""); // the design's titles are gone
    EXPECT_EQ(week.healthSheet.cell(0, 1), "Runner Beans");

    week.healthItems.setLines({{}, true});
    vimtally::titleSheetWithItems(week, vimtally::healthyFood, sort);
    EXPECT_EQ(week.healthItems.textLines(), (vimtally::TextLines{{}, false}));
    EXPECT_EQ(week.healthSheet.cell(0, 1), "");
}

} // namespace
