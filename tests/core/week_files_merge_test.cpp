// Two copies of the program over one folder, as a sync tool makes of a week kept on two machines:
// the other side closes while this side is open, and this side's close must lose nothing either
// did.
#include "privileges.h"
#include "record/sheet_rules.h"
#include "record/week.h"
#include "record/week_rules.h"
#include "storage/conflict_copies.h"
#include "storage/week_files.h"
#include "temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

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
        // The second close writes what the first wrote, read back (empty cells read as a space).
        closeAfter([](Week&) {});
        closeAfter([](Week&) {});
        files.load(sorted, sunday);
        week.weekEnd.offerBoth();
    }

    // The other side: starts, does its change and closes while this side is open.
    static void closeAfter(const std::function<void(Week&)>& change) {
        Week other;
        WeekFiles otherFiles(other);
        otherFiles.load(sorted, sunday);
        other.weekEnd.offerBoth();
        change(other);
        ASSERT_TRUE(otherFiles.save(sunday).allSaved);
    }

    // The week as the next start reads it.
    static std::string cellRead(const vimtally::Category& category, int col, int row) {
        Week again;
        WeekFiles againFiles(again);
        againFiles.load(sorted, sunday);
        return again.sheet(category).cell(col, row);
    }

    Week week;
    WeekFiles files{week};
};

// A close that changes nothing writes nothing: a sync tool would take every file written for a
// change. The day's backup, which holds the same files, becomes copies of its own rather than
// names of the files another program may yet edit in place.
TEST_F(SyncedWeekTest, AFileTheCloseWouldNotChangeIsLeftAsItIs) {
    week.sheet(healthyFood).setCell(7, 2, "Y");
    const auto inode = [](const std::string& name) {
        struct stat st {};
        EXPECT_EQ(::stat(name.c_str(), &st), 0) << name;
        return st.st_ino;
    };
    std::map<std::string, ino_t> before;
    for (const auto& [name, bytes] : settledWeek)
        before[name] = inode(name);
    ASSERT_TRUE(files.save(sunday + 24h).allSaved);

    for (const auto& [name, bytes] : settledWeek) {
        const bool changed = name == std::string("hfood.txt");
        EXPECT_EQ(inode(name) != before[name], changed) << name;
        const std::filesystem::path backup =
            std::filesystem::path(machineBackups()) / "2026-12-21" / name;
        EXPECT_FALSE(std::filesystem::equivalent(name, backup)) << name;
        if (!changed) {
            EXPECT_EQ(readFile(backup.string()), readFile(name)) << name;
        }
    }
}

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

    // On the next day: the day's backup is made of the files as they are.
    const SaveOutcome outcome = files.save(sunday + 24h);
    EXPECT_TRUE(outcome.allSaved);
    EXPECT_TRUE(outcome.outsideChanges.empty());
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(readFile(names[i]), before[i]) << names[i];
    EXPECT_EQ(readFile("tot.cfg"), "430\r\n");
    for (const char* name : {"hfood.txt", "mem1.txt", "cfig.vtz", "tot.cfg"})
        EXPECT_FALSE(std::filesystem::equivalent(name, std::filesystem::path(machineBackups()) /
                                                           "2026-12-21" / name))
            << name << " is still its own backup";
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
    reopenedFiles.load(sorted, sunday);
    closeAfter([](Week& other) { other.weeklyTotals.removeWeek(0); });
    reopened.weekEnd.offerBoth();
    vimtally::deleteMarks(reopened);

    EXPECT_TRUE(reopenedFiles.save(sunday).allSaved);
    EXPECT_EQ(readFile("cfig.vtz"), "300\r\n000030\r\n");
    EXPECT_FALSE(std::filesystem::exists(".vimtally-week"));
}

} // namespace

namespace {

TEST(ConflictCopyNames, TheSyncToolsCopiesAreKnownByTheirNames) {
    using vimtally::DataFile;
    const std::pair<const char*, std::optional<DataFile>> cases[] = {
        {"Hfood.sync-conflict-20261220-101500-ABCDEFG.txt", DataFile::HealthSheet},
        {"hfood.sync-conflict-20261220-101500-ABCDEFG.txt", DataFile::HealthSheet},
        {"tot.sync-conflict-20261220-101500-ABCDEFG.cfg", DataFile::RunningTotal},
        {"cfig (conflicted copy 2026-12-20 101500).vtz", DataFile::WeeklyTotals},
        {"mem1 (Anna's conflicted copy 2026-12-20).txt", DataFile::HealthItems},
        {"mem1.txt", std::nullopt},
        {"mem1.txt.changed-outside-101500", std::nullopt},
        {"mem1.sync-conflict-.txt", std::nullopt},
        {"mem1 (copy).txt", std::nullopt},
        {"mem12.sync-conflict-20261220-101500-ABCDEFG.txt", std::nullopt},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(vimtally::conflictCopyOf(name), file) << name;
}

const std::string healthCopy = "hfood.sync-conflict-20261220-101500-ABCDEFG.txt";

// Two machines changed the week on the same day before they met: the sync tool kept one
// version under the file's name and the other beside it.
class ConflictCopyTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        for (const auto& [name, bytes] : settledWeek)
            writeFile(name, bytes);
        closeOn(saturday, [](Week&) {});
        for (const auto& [name, bytes] : settledWeek)
            common_[name] = readFile(name);
    }

    // One machine's day: it starts from the version both had, changes it and closes. Gives what
    // it wrote.
    std::map<std::string, std::string> machineCloses(const std::function<void(Week&)>& change) {
        for (const auto& [name, bytes] : common_)
            writeFile(name, bytes);
        closeOn(sunday, change);
        std::map<std::string, std::string> written;
        for (const auto& [name, bytes] : common_)
            written[name] = readFile(name);
        return written;
    }

    // One cell of the Healthy Food sheet written on each machine: the sync tool keeps B's under
    // the file's name and A's beside it. Gives A's.
    struct CellWrite {
        int col;
        int row;
        const char* text;
    };
    std::string healthSheetChangedOnBoth(CellWrite a, CellWrite b) {
        const std::string copy = machineCloses(
            [a](Week& onA) { onA.sheet(healthyFood).setCell(a.col, a.row, a.text); })["hfood.txt"];
        machineCloses([b](Week& onB) { onB.sheet(healthyFood).setCell(b.col, b.row, b.text); });
        writeFile(healthCopy, copy);
        return copy;
    }

    static void closeOn(local_seconds day, const std::function<void(Week&)>& change) {
        Week week;
        WeekFiles files(week);
        files.load(sorted, day);
        week.weekEnd.offerBoth();
        change(week);
        ASSERT_TRUE(files.save(day).allSaved);
    }

    // Starts the program on Monday: the copies are settled before the week is read.
    std::vector<std::string> startOnMonday() {
        WeekFiles files(week);
        files.load(sorted, sunday + 24h);
        return files.startNotices();
    }

    static const local_seconds saturday;
    std::map<std::string, std::string> common_;
    Week week;
};

const local_seconds ConflictCopyTest::saturday = sunday - 24h;

bool anyCopyBesideTheFiles() {
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (vimtally::conflictCopyOf(entry.path().filename().string()))
            return true;
    return false;
}

TEST_F(ConflictCopyTest, MarksOfBothMachinesAreMergedAndTheCopyMovesIntoTheBackups) {
    const std::string copy = healthSheetChangedOnBoth({1, 1, "Y"}, {7, 2, "Y"});

    const std::vector<std::string> notices = startOnMonday();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(healthCopy + " was merged into hfood.txt"), std::string::npos)
        << notices[0];
    EXPECT_EQ(week.sheet(healthyFood).cell(1, 1), "Y");
    EXPECT_EQ(week.sheet(healthyFood).cell(7, 2), "Y");
    EXPECT_FALSE(anyCopyBesideTheFiles());
    const std::size_t keptAt = notices[0].find("kept as ") + 8;
    EXPECT_EQ(readFile(notices[0].substr(keptAt, notices[0].size() - keptAt - 1)), copy);
}

TEST_F(ConflictCopyTest, ACellChangedDifferentlyIsLeftAndTold) {
    healthSheetChangedOnBoth({3, 1, "Y"}, {3, 1, "2"});

    const std::vector<std::string> notices = startOnMonday();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(healthCopy + " was not merged into hfood.txt: both machines changed "
                                           "the same thing, and is kept as "),
              std::string::npos)
        << notices[0];
    EXPECT_EQ(week.sheet(healthyFood).cell(3, 1), "2");
    EXPECT_FALSE(anyCopyBesideTheFiles());
}

TEST_F(ConflictCopyTest, AWeekCalculatedAlikeOnBothMachinesIsCountedOnce) {
    const auto calculate = [](Week& side) {
        side.sheet(healthyFood).setCell(7, 1, "Y");
        vimtally::calculateWeek(side);
    };
    std::map<std::string, std::string> copies = machineCloses(calculate);
    machineCloses(calculate);
    writeFile("cfig.sync-conflict-20261220-101500-ABCDEFG.vtz", copies["cfig.vtz"]);
    writeFile("tot (conflicted copy 2026-12-20 101500).cfg", copies["tot.cfg"]);

    const std::vector<std::string> notices = startOnMonday();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(week.weeklyTotals.entries(), (Lines{"100", "300", "000030"}));
    EXPECT_EQ(week.weeklyTotals.runningTotal(), 430);
    EXPECT_EQ(week.weeklyTotals.weekEntry(), 2u);
    EXPECT_FALSE(anyCopyBesideTheFiles());
}

// Without a version both changed, nothing tells an added mark from a removed one.
TEST_F(ConflictCopyTest, ACopyWithNoCommonVersionInTheBackupsIsLeft) {
    healthSheetChangedOnBoth({1, 1, "Y"}, {7, 2, "Y"});
    std::filesystem::remove_all("vimtally-backups");

    const std::vector<std::string> notices = startOnMonday();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("the backups hold no version both machines changed"),
              std::string::npos)
        << notices[0];
    EXPECT_TRUE(vimtally::isBlank(week.sheet(healthyFood).cell(1, 1)));
    EXPECT_FALSE(anyCopyBesideTheFiles());
}

// Copies another user put in a folder shared for writing are no sync of the user's week: they
// stay where they are, unread. The box names a few copies and counts the rest.
TEST_F(ConflictCopyTest, OnlyTheUsersOwnCopiesAreTakenAndTheBoxStaysShort) {
    REQUIRE_CAPABILITY(::geteuid() == 0, "root, to give a file away");
    for (int i = 0; i < 12; ++i)
        writeFile("mem1.sync-conflict-202612" + std::to_string(10 + i) + "-101500-ABCDEFG.txt",
                  common_.at("mem1.txt") + "Item " + std::to_string(i) + "\r\n");
    const std::string planted = "mem2.sync-conflict-20261220-101500-ABCDEFG.txt";
    writeFile(planted, "Planted\r\n");
    ASSERT_EQ(::chown(planted.c_str(), 4321, 4321), 0);

    const std::vector<std::string> notices = startOnMonday();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("; and 2 more copies, merged where that was safe, are kept in "),
              std::string::npos)
        << notices[0];
    EXPECT_EQ(week.items(vimtally::healthyFood).lineCount(), 2u + 12u + 1u) << "each item once";
    EXPECT_TRUE(std::filesystem::exists(planted));
    EXPECT_EQ(readFile("mem2.txt"), common_.at("mem2.txt"));
}

} // namespace
