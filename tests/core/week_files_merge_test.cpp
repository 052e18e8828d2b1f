// Two copies of the program over one folder, as a sync tool makes of a week kept on two machines:
// the other side closes while this side is open, and this side's close must lose nothing either
// did.
#include "record/sheet_rules.h"
#include "record/week.h"
#include "record/week_rules.h"
#include "storage/week_files.h"
#include "temp_dir.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono;
using vimtally::healthyFood;
using vimtally::SaveOutcome;
using vimtally::Week;
using vimtally::WeekFiles;
using Lines = std::vector<std::string>;

const local_seconds sunday = local_days{2026y / December / 20} + 18h;

Lines sorted(Lines lines) {
    std::stable_sort(lines.begin(), lines.end());
    return lines;
}

// A week a close has written: the start titles its rows as they are.
const std::pair<const char*, const char*> settledWeek[] = {
    {"hfood.txt", "1\n8\n,MON,TUE,WED,THU,FRI,SAT,SUN\n"},
    {"indsave.txt", "1\n8\n,MON,TUE,WED,THU,FRI,SAT,SUN\n"},
    {"EXEsave.txt", "1\n8\n,MON,TUE,WED,THU,FRI,SAT,SUN\n"},
    {"mem1.txt", "Apples\nPears\n"},
    {"mem2.txt", "Cake\n"},
    {"mem3.txt", "Run\n"},
    {"tot.cfg", "400\n"},
    {"cfig.vtz", "100\n300\n"},
};

class SyncedWeekTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        for (const auto& [name, bytes] : settledWeek)
            writeFile(name, bytes);
        closeAfter([](Week&) {});
        files.load(sorted);
        week.weekEnd.offerBoth();
    }

    // The other side: starts, does its change and closes while this side is open.
    static void closeAfter(const std::function<void(Week&)>& change) {
        Week other;
        WeekFiles otherFiles(other);
        otherFiles.load(sorted);
        other.weekEnd.offerBoth();
        change(other);
        ASSERT_TRUE(otherFiles.save(sunday).allSaved);
    }

    // The week as the next start reads it.
    static std::string cellRead(const vimtally::Category& category, int col, int row) {
        Week again;
        WeekFiles againFiles(again);
        againFiles.load(sorted);
        return again.sheet(category).cell(col, row);
    }

    Week week;
    WeekFiles files{week};
};

TEST_F(SyncedWeekTest, AFileOnlyTheOtherSideChangedIsLeftAsItMadeIt) {
    closeAfter([](Week& other) {
        other.sheet(healthyFood).setCell(7, 2, "Y"); // Pears on Sunday
        other.items(healthyFood).setText(u"Apples\nKiwi\nPears\n");
        vimtally::calculateWeek(other);
    });
    const std::string names[] = {"hfood.txt", "mem1.txt", "cfig.vtz", "tot.cfg", ".vimtally-week"};
    std::vector<std::string> before;
    for (const std::string& name : names)
        before.push_back(readFile(name));

    const SaveOutcome outcome = files.save(sunday);
    EXPECT_TRUE(outcome.allSaved);
    EXPECT_TRUE(outcome.outsideChanges.empty());
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(readFile(names[i]), before[i]) << names[i];
    EXPECT_EQ(readFile("tot.cfg"), "430\r\n");
}

TEST_F(SyncedWeekTest, MarksAndItemsOfBothSidesComeTogether) {
    closeAfter([](Week& other) {
        other.sheet(healthyFood).setCell(7, 2, "Y");
        other.items(healthyFood).setText(u"Apples\nKiwi\nPears\n");
    });
    week.sheet(healthyFood).setCell(1, 1, "Y"); // Apples on Monday
    week.items(healthyFood).setText(u"Apples\nPears\nRye\n");

    const SaveOutcome outcome = files.save(sunday);
    EXPECT_TRUE(outcome.allSaved);
    EXPECT_TRUE(outcome.outsideChanges.empty());
    EXPECT_EQ(readFile("mem1.txt"), "Apples\r\nPears\r\nRye\r\nKiwi\r\n");
    EXPECT_EQ(cellRead(healthyFood, 1, 1), "Y");
    EXPECT_EQ(cellRead(healthyFood, 7, 3), "Y") << "Pears, below the Kiwi the start adds";
}

TEST_F(SyncedWeekTest, ACellChangedDifferentlyOnBothSidesKeepsOursAndTheOtherInTheBackups) {
    closeAfter([](Week& other) { other.sheet(healthyFood).setCell(3, 1, "Y"); });
    const std::string theirs = readFile("hfood.txt");
    week.sheet(healthyFood).setCell(3, 1, "2");

    const SaveOutcome outcome = files.save(sunday);
    ASSERT_EQ(outcome.outsideChanges.size(), 1u);
    EXPECT_EQ(outcome.outsideChanges[0].fileName, "hfood.txt");
    EXPECT_EQ(readFile(outcome.outsideChanges[0].keptAs), theirs);
    EXPECT_EQ(cellRead(healthyFood, 3, 1), "2");
}

TEST_F(SyncedWeekTest, AWeekCalculatedOnBothSidesIsCountedOnce) {
    const auto markAndCalculate = [](Week& side) {
        side.sheet(healthyFood).setCell(7, 1, "Y");
        vimtally::calculateWeek(side);
    };
    closeAfter(markAndCalculate);
    markAndCalculate(week);

    const SaveOutcome outcome = files.save(sunday);
    EXPECT_TRUE(outcome.outsideChanges.empty());
    EXPECT_EQ(readFile("cfig.vtz"), "100\r\n300\r\n000030\r\n");
    EXPECT_EQ(readFile("tot.cfg"), "430\r\n");
    EXPECT_EQ(readFile(".vimtally-week"), "2\r\n000030\r\n");
}

// Each side calculated its own marks: the week is counted once, with ours, and the list and the
// total stay together.
TEST_F(SyncedWeekTest, AWeekCalculatedDifferentlyOnBothSidesKeepsOursWhole) {
    closeAfter([](Week& other) {
        other.sheet(healthyFood).setCell(7, 1, "Y");
        vimtally::calculateWeek(other);
    });
    week.sheet(healthyFood).setCell(6, 1, "Y");
    week.sheet(healthyFood).setCell(7, 2, "Y");
    vimtally::calculateWeek(week);

    const SaveOutcome outcome = files.save(sunday);
    ASSERT_EQ(outcome.outsideChanges.size(), 2u);
    EXPECT_EQ(outcome.outsideChanges[0].fileName, "cfig.vtz");
    EXPECT_EQ(outcome.outsideChanges[1].fileName, "tot.cfg");
    EXPECT_EQ(readFile("cfig.vtz"), "100\r\n300\r\n000060\r\n");
    EXPECT_EQ(readFile("tot.cfg"), "460\r\n");
    EXPECT_EQ(cellRead(healthyFood, 7, 1), "Y") << "the sheets still come together";
}

// Entries deleted on the other side and a week calculated here both stand, and the week's entry
// follows its row.
TEST_F(SyncedWeekTest, AnEntryDeletedThereAndAWeekCalculatedHereBothStand) {
    closeAfter([](Week& other) { other.weeklyTotals.removeWeek(0); });
    week.sheet(healthyFood).setCell(7, 1, "Y");
    vimtally::calculateWeek(week);

    const SaveOutcome outcome = files.save(sunday);
    EXPECT_TRUE(outcome.outsideChanges.empty());
    EXPECT_EQ(readFile("cfig.vtz"), "300\r\n000030\r\n");
    EXPECT_EQ(readFile("tot.cfg"), "330\r\n");
    EXPECT_EQ(readFile(".vimtally-week"), "1\r\n000030\r\n");
}

// Delete begins a new week here while the other side's list changed: the list is left as it is,
// but the week's entry is forgotten, so that next week's Calculate does not replace it.
TEST_F(SyncedWeekTest, ADeleteHereForgetsTheWeeksEntryEvenWhenTheListIsTheOtherSides) {
    closeAfter([](Week& other) {
        other.sheet(healthyFood).setCell(7, 1, "Y");
        vimtally::calculateWeek(other);
    });
    Week reopened;
    WeekFiles reopenedFiles(reopened);
    reopenedFiles.load(sorted);
    closeAfter([](Week& other) { other.weeklyTotals.removeWeek(0); });
    reopened.weekEnd.offerBoth();
    vimtally::deleteMarks(reopened);

    EXPECT_TRUE(reopenedFiles.save(sunday).allSaved);
    EXPECT_EQ(readFile("cfig.vtz"), "300\r\n000030\r\n");
    EXPECT_FALSE(std::filesystem::exists(".vimtally-week"));
}

} // namespace
