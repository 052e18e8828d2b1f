#include "error_of.h"
#include "record/score.h"
#include "record/sheet_marking.h"
#include "record/sheet_rules.h"
#include "record/week.h"
#include "record/week_rules.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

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

// A sheet titled with items on its first rows, as start-up leaves it.
Sheet itemSheet(int items) {
    Sheet sheet(8, 101);
    for (int row = 1; row <= items; ++row)
        sheet.setCell(0, row, "Item " + std::to_string(row));
    return sheet;
}

TEST(SheetMarking, OneArmingGivesOneMark) {
    Sheet sheet = itemSheet(10);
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
    Sheet sheet = itemSheet(60);
    SheetMarking marking(sheet, vimtally::indulgences);
    sheet.setSelection({4, 90}, {4, 90});
    marking.arm();
    sheet.setRowCount(50);
    EXPECT_EQ(sheet.cell(4, 49), "Y");
}

// A sheet destroyed under its marking is a programming fault: the program says so and stops.
TEST(SheetMarkingDeathTest, OutlivingItsSheetStops) {
    EXPECT_DEATH(
        {
            auto sheet = std::make_unique<Sheet>();
            SheetMarking marking(*sheet, vimtally::healthyFood);
            sheet.reset();
        },
        "the marking of a sheet outlived the sheet");
}

// A mark needs an item: a row without a name is reached, read out and parked, but not marked.
TEST(SheetMarking, ARowWithoutAnItemTakesNoMark) {
    Sheet sheet = itemSheet(3);
    sheet.setCell(0, 2, "  ");
    SheetMarking marking(sheet, vimtally::exercises);
    vimtally::parkSelection(sheet, vimtally::exercises);
    for (const CellPos cell : {CellPos{7, 100}, CellPos{1, 2}, CellPos{1, 4}}) {
        marking.arm();
        const SheetMarking::Reached reached = press(sheet, marking, cell);
        EXPECT_FALSE(reached.marked);
        EXPECT_EQ(reached.readOut, vimtally::readOutText(cell));
        EXPECT_TRUE(sheet.isParked());
        EXPECT_FALSE(marking.isArmed());
    }
    marking.arm();
    EXPECT_TRUE(press(sheet, marking, {1, 3}).marked);
    EXPECT_EQ(vimtally::countMarks(sheet), 1);
}

// A week whose end offers Calculate, as a start on a Sunday does.
void offerCalculate(Week& week) {
    vimtally::dayBegan(week, 1);
}

void markHealth(Week& week, int count) {
    for (int i = 0; i < count; ++i)
        week.sheet(vimtally::healthyFood).setCell(1 + i % 7, 1 + i / 7, "Y");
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
        offerCalculate(week);
        markHealth(week, c.health);
        for (int i = 0; i < c.indulge; ++i)
            week.sheet(vimtally::indulgences).setCell(2, 1 + i, "Y");
        for (int i = 0; i < c.exercise; ++i)
            week.sheet(vimtally::exercises).setCell(1 + i % 7, 1 + i / 7, "Y");
        EXPECT_TRUE(vimtally::calculateWeek(week));
        EXPECT_EQ(week.weekEnd.score(), c.score);
        const Lines expected =
            c.kept ? Lines{"000100", vimtally::scoreText(c.score)} : Lines{"000100"};
        EXPECT_EQ(week.weeklyTotals.entries(), expected) << c.score;
        EXPECT_EQ(week.weeklyTotals.runningTotal(), 100 + (c.kept ? c.score : 0));
    }
}

// The score stays shown and counted when the list refuses it, and Calculate stays offered.
TEST(WeekRules, AScoreTheTotalCannotTakeIsRefusedAfterItIsCounted) {
    Week week;
    week.weeklyTotals = {{}, std::numeric_limits<std::int32_t>::max()};
    offerCalculate(week);
    week.sheet(vimtally::exercises).setCell(1, 1, "Y");
    EXPECT_EQ(errorOf([&] { vimtally::calculateWeek(week); }), "Integer overflow");
    EXPECT_EQ(week.weekEnd.score(), 50);
    EXPECT_TRUE(week.weekEnd.mayCalculate());
    EXPECT_TRUE(week.weeklyTotals.entries().empty());
}

TEST(WeekRules, DeleteTakesEveryMarkAndTheScore) {
    Week week;
    week.sheet(vimtally::healthyFood).setCell(1, 1, "Y");
    week.sheet(vimtally::indulgences).setCell(0, 3, "Y"); // an item called "Y" keeps its name
    week.sheet(vimtally::exercises).setCell(2, 2, "y");
    week.weekEnd.offerBoth();
    vimtally::calculateWeek(week);
    EXPECT_EQ(week.weekEnd.score(), 30);
    EXPECT_TRUE(vimtally::deleteMarks(week));
    EXPECT_EQ(week.weekEnd.score(), 0);
    EXPECT_EQ(week.sheet(vimtally::healthyFood).cell(1, 1), "");
    EXPECT_EQ(week.sheet(vimtally::indulgences).cell(0, 3), "Y");
    EXPECT_EQ(week.sheet(vimtally::exercises).cell(2, 2), "y");
}

// Every transition of the week's end, from each state: what is offered afterwards.
TEST(WeekEnd, FollowsItsTable) {
    using State = vimtally::WeekEnd::State;
    enum class Event { Sunday, Monday, DoubleClick, Calculate, Delete };
    struct Case {
        State from;
        Event event;
        State to;
    };
    const Case cases[] = {
        {State::BothOff, Event::Sunday, State::CalculateOnly},
        {State::BothOff, Event::Monday, State::BothOff},
        {State::DeleteOnly, Event::Sunday, State::DeleteOnly},
        {State::BothOn, Event::Sunday, State::BothOn},
        {State::BothOff, Event::DoubleClick, State::BothOn},
        {State::DeleteOnly, Event::DoubleClick, State::BothOn},
        {State::CalculateOnly, Event::Calculate, State::DeleteOnly},
        {State::BothOn, Event::Calculate, State::DeleteOnly},
        {State::BothOff, Event::Calculate, State::BothOff},
        {State::DeleteOnly, Event::Calculate, State::DeleteOnly},
        {State::BothOn, Event::Delete, State::CalculateOnly},
        {State::DeleteOnly, Event::Delete, State::BothOff},
        {State::BothOff, Event::Delete, State::BothOff},
        {State::CalculateOnly, Event::Delete, State::CalculateOnly},
    };
    for (const Case& c : cases) {
        Week week;
        week.sheet(vimtally::healthyFood).setCell(1, 1, "Y");
        // Reach the state the case starts from through the week's own events.
        switch (c.from) {
        case State::BothOff:
            break;
        case State::CalculateOnly:
            vimtally::dayBegan(week, 1);
            break;
        case State::BothOn:
            week.weekEnd.offerBoth();
            break;
        case State::DeleteOnly:
            vimtally::dayBegan(week, 1);
            vimtally::calculateWeek(week);
            break;
        }
        ASSERT_EQ(week.weekEnd.state(), c.from);
        const Lines before = week.weeklyTotals.entries();
        bool ran = true;
        switch (c.event) {
        case Event::Sunday:
            vimtally::dayBegan(week, 1);
            break;
        case Event::Monday:
            vimtally::dayBegan(week, 2);
            break;
        case Event::DoubleClick:
            week.weekEnd.offerBoth();
            break;
        case Event::Calculate:
            ran = vimtally::calculateWeek(week);
            break;
        case Event::Delete:
            ran = vimtally::deleteMarks(week);
            break;
        }
        EXPECT_EQ(week.weekEnd.state(), c.to)
            << static_cast<int>(c.from) << " " << static_cast<int>(c.event);
        // A button that is off does nothing at all.
        if (!ran) {
            EXPECT_EQ(week.weeklyTotals.entries(), before);
            EXPECT_EQ(week.sheet(vimtally::healthyFood).cell(1, 1), "Y");
        }
        const bool calculateOn = c.to == State::CalculateOnly || c.to == State::BothOn;
        const bool deleteOn = c.to == State::DeleteOnly || c.to == State::BothOn;
        EXPECT_EQ(week.weekEnd.mayCalculate(), calculateOn);
        EXPECT_EQ(week.weekEnd.mayDelete(), deleteOn);
    }
}

// A week runs from one Delete to the next and is counted once, however often it is calculated.
TEST(WeekRules, AWeekIsCountedOnce) {
    struct Case {
        const char* what;
        int marksThen;
        Lines entries;
        std::int32_t total;
    };
    // Each case calculates 2 marks (60), then calculates again with marksThen marks.
    const Case cases[] = {
        {"the same marks", 2, {"000100", "000060"}, 160},
        {"more marks", 5, {"000100", "000150"}, 250},
        {"none left", 0, {"000100"}, 100},
    };
    for (const Case& c : cases) {
        Week week;
        week.weeklyTotals = {{"000100"}, 100};
        week.weekEnd.offerBoth();
        markHealth(week, 2);
        vimtally::calculateWeek(week);
        vimtally::clearMarks(week.sheet(vimtally::healthyFood));
        markHealth(week, c.marksThen);
        week.weekEnd.offerBoth();
        vimtally::calculateWeek(week);
        EXPECT_EQ(week.weeklyTotals.entries(), c.entries) << c.what;
        EXPECT_EQ(week.weeklyTotals.runningTotal(), c.total) << c.what;
    }
}

TEST(WeekRules, AWeekWhoseEntryWentIsAddedAnewAndDeleteBeginsTheNext) {
    Week week;
    week.weeklyTotals = {{"000100"}, 100};
    week.weekEnd.offerBoth();
    markHealth(week, 2);
    vimtally::calculateWeek(week);
    // The user deletes an older entry: the week's entry moves up and is still the week's.
    week.weeklyTotals.removeWeek(0);
    week.weekEnd.offerBoth();
    vimtally::calculateWeek(week);
    EXPECT_EQ(week.weeklyTotals.entries(), (Lines{"000060"}));
    EXPECT_EQ(week.weeklyTotals.runningTotal(), 60);
    // Deleted by hand, it comes back with the next Calculate.
    week.weeklyTotals.removeWeek(0);
    week.weekEnd.offerBoth();
    vimtally::calculateWeek(week);
    EXPECT_EQ(week.weeklyTotals.entries(), (Lines{"000060"}));
    EXPECT_EQ(week.weeklyTotals.runningTotal(), 60);
    // Delete ends the week: the same marks calculated again are a new week.
    week.weekEnd.offerBoth();
    vimtally::deleteMarks(week);
    markHealth(week, 2);
    week.weekEnd.offerBoth();
    vimtally::calculateWeek(week);
    EXPECT_EQ(week.weeklyTotals.entries(), (Lines{"000060", "000060"}));
    EXPECT_EQ(week.weeklyTotals.runningTotal(), 120);
}

TEST(WeekRules, SortedItemsTitleTheirSheet) {
    const vimtally::SortLines sort = [](Lines lines) {
        std::stable_sort(lines.begin(), lines.end());
        return lines;
    };
    Week week;
    week.items(vimtally::exercises).setLines({{"Swim", "", "Cycle"}, false});
    vimtally::titleSheetWithItems(week, vimtally::exercises, sort);
    EXPECT_EQ(week.items(vimtally::exercises).textLines(),
              (vimtally::TextLines{{"", "Cycle", "Swim"}, true}));
    EXPECT_EQ(week.sheet(vimtally::exercises).cell(0, 0), "");
    EXPECT_EQ(week.sheet(vimtally::exercises).cell(0, 1), "Cycle");
    EXPECT_EQ(week.sheet(vimtally::exercises).cell(0, 2), "Swim");
    EXPECT_EQ(week.sheet(vimtally::exercises).cell(0, 3), ""); // the design's titles are gone
    EXPECT_EQ(week.sheet(vimtally::healthyFood).cell(0, 1), "Runner Beans");

    week.items(vimtally::healthyFood).setLines({{}, true});
    vimtally::titleSheetWithItems(week, vimtally::healthyFood, sort);
    EXPECT_EQ(week.items(vimtally::healthyFood).textLines(), (vimtally::TextLines{{}, false}));
    EXPECT_EQ(week.sheet(vimtally::healthyFood).cell(0, 1), "");
}

} // namespace
