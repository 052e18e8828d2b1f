#include "privileges.h"
#include "storage/backup_folder.h"
#include "storage/backup_warning.h"
#include "storage/file_io.h"
#include "storage/file_names.h"
#include "storage/outside_change.h"
#include "temp_dir.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono;
using Names = std::set<std::string>;

const local_days monday = local_days{2024y / May / 6};

class Backups : public TempDirTest {
protected:
    static ino_t inodeOf(const std::string& name) {
        struct stat st {};
        EXPECT_EQ(::stat(name.c_str(), &st), 0) << name;
        return st.st_ino;
    }

    static Names entriesIn(const std::string& folder) {
        Names names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    static Names dayFolders() {
        Names days;
        for (const std::string& name : entriesIn("vimtally-backups"))
            days.insert(name);
        return days;
    }
};

TEST_F(Backups, FirstShutDownOfADayKeepsEveryDataFileAsALink) {
    const Names data{"Hfood.txt", "indsave.txt", "EXEsave.txt", "mem1.txt",
                     "MEM2.TXT",  "tot.cfg",     "cfig.vtz"};
    for (const std::string& name : data)
        writeFile(name, "old " + name);
    writeFile("notes.txt", "not a data file");
    ASSERT_EQ(::mkfifo("mem3.txt", 0644), 0); // never opened, never kept

    const vimtally::BackupOutcome first = vimtally::backUpDataFiles(monday + 9h);
    EXPECT_EQ(first.problems, std::vector<std::string>{});
    const std::string day = "vimtally-backups/2024-05-06";
    EXPECT_EQ(first.folder, day);
    Names kept = data;
    kept.insert(".vimtally-backup");
    EXPECT_EQ(entriesIn(day), kept);
    for (const std::string& name : data)
        EXPECT_EQ(inodeOf(day + "/" + name), inodeOf(name)) << name;

    // The save replaces the files; the backup keeps what was there before.
    vimtally::replaceFileContents("mem1.txt", "new");
    EXPECT_EQ(readFile(day + "/mem1.txt"), "old mem1.txt");

    // A later shut-down the same day keeps nothing more: the day's backup is from before its
    // first save.
    const vimtally::BackupOutcome later = vimtally::backUpDataFiles(monday + 20h);
    EXPECT_EQ(later.problems, std::vector<std::string>{});
    EXPECT_EQ(later.folder, day);
    EXPECT_EQ(readFile(day + "/mem1.txt"), "old mem1.txt");
    EXPECT_EQ(entriesIn(day), kept);

    // The backups are never taken for data files.
    for (const std::string& name : entriesIn("."))
        if (name != "vimtally-backups")
            std::filesystem::remove(name);
    for (const std::string_view name : vimtally::dataFileNamesRead)
        EXPECT_EQ(vimtally::findFileName(name), std::nullopt) << name;
}

TEST_F(Backups, KeepsTheNewestThirtyDaysOfItsOwnFoldersAndNothingElse) {
    writeFile("tot.cfg", "0");
    // The user's own dated folders, holding what the program keeps there, and dated after every
    // folder of the program's: no rule by name or by content may take them.
    for (const char* folder : {"vimtally-backups/2024-06-01", "vimtally-backups/2024-06-15"}) {
        ASSERT_TRUE(std::filesystem::create_directories(folder));
        writeFile(std::string(folder) + "/tot.cfg", "mine");
        writeFile(std::string(folder) + "/mem1.txt", "mine");
    }

    const local_days start = local_days{2024y / February / 1};
    std::vector<std::string> problems;
    for (int day = 0; day < 40; ++day) {
        if (day == 5) // a user file put into one of the program's folders keeps it whole
            writeFile("vimtally-backups/2024-02-02/mine.txt", "mine");
        vimtally::backUpDataFiles(start + days(day) + 12h);
    }
    // A folder of a shut-down killed while filling it.
    ASSERT_TRUE(std::filesystem::create_directory("vimtally-backups/.vimtally-new-Ab12Cd"));
    writeFile("vimtally-backups/.vimtally-new-Ab12Cd/.vimtally-backup", "");
    writeFile("vimtally-backups/.vimtally-new-Ab12Cd/tot.cfg", "0");
    writeFile("vimtally-backups/.vimtally-new-Ab12Cd/tot.cfg.changed-outside-120000", "1");
    writeFile("vimtally-backups/.vimtally-new-Ab12Cd/.tot.cfg.changed-outside-120000-2"
              ".vimtally-tmp-Xy12Zw",
              "1");
    const vimtally::BackupOutcome last = vimtally::backUpDataFiles(start + days(40) + 12h);

    Names expected{"2024-06-01", "2024-06-15", "2024-02-02"};
    for (int day = 40 - 29; day <= 40; ++day)
        expected.insert(vimtally::dateText(start + days(day)));
    EXPECT_EQ(dayFolders(), expected);
    EXPECT_EQ(entriesIn("vimtally-backups/2024-02-02"),
              (Names{".vimtally-backup", "mine.txt", "tot.cfg"}));
    EXPECT_EQ(entriesIn("vimtally-backups/2024-06-01"), (Names{"mem1.txt", "tot.cfg"}));
    EXPECT_EQ(entriesIn("vimtally-backups/2024-06-15"), (Names{"mem1.txt", "tot.cfg"}));
    EXPECT_TRUE(std::any_of(last.problems.begin(), last.problems.end(), [](const auto& p) {
        return p.find("2024-02-02") != std::string::npos;
    }));
}

// A clock a year ahead for a while, then set right: the days the program ran after that keep
// their backups, and the wrong year's folders go first, as they were made first.
TEST_F(Backups, AClockThatWasWrongForAWhileCostsNoBackupOfADayTheProgramRan) {
    writeFile("tot.cfg", "0");
    const local_days ahead = local_days{2027y / January / 1};
    const local_days right = local_days{2026y / June / 1};
    for (int day = 0; day < 35; ++day)
        vimtally::backUpDataFiles(ahead + days(day) + 12h);
    for (int day = 0; day < 3; ++day)
        EXPECT_EQ(vimtally::backUpDataFiles(right + days(day) + 12h).problems,
                  std::vector<std::string>{});

    Names expected;
    for (int day = 35 - 27; day < 35; ++day)
        expected.insert(vimtally::dateText(ahead + days(day)));
    for (int day = 0; day < 3; ++day)
        expected.insert(vimtally::dateText(right + days(day)));
    EXPECT_EQ(dayFolders(), expected);
}

// More folders than are kept before the clock goes wrong, set back a year this time: the order
// goes on counting past the number kept, so that the days of the wrong clock, made after every
// folder of the first run, outlast them all, though their dates are the oldest.
TEST_F(Backups, TheOrderGoesOnPastTheFoldersKept) {
    writeFile("tot.cfg", "0");
    const local_days first = local_days{2026y / June / 1};
    const local_days behind = local_days{2025y / June / 1};
    for (int day = 0; day < 35; ++day)
        vimtally::backUpDataFiles(first + days(day) + 12h);
    for (int day = 0; day < 3; ++day)
        vimtally::backUpDataFiles(behind + days(day) + 12h);
    for (int day = 35; day < 62; ++day)
        vimtally::backUpDataFiles(first + days(day) + 12h);

    Names expected;
    for (int day = 35; day < 62; ++day)
        expected.insert(vimtally::dateText(first + days(day)));
    for (int day = 0; day < 3; ++day)
        expected.insert(vimtally::dateText(behind + days(day)));
    EXPECT_EQ(dayFolders(), expected);
}

TEST_F(Backups, ABackupThatCannotBeMadeIsOnlyReported) {
    writeFile("mem1.txt", "old");
    writeFile("vimtally-backups", "a file in the way");
    const vimtally::BackupOutcome blocked = vimtally::backUpDataFiles(monday + 9h);
    EXPECT_EQ(blocked.folder, "");
    EXPECT_EQ(blocked.problems.size(), 1u);

    std::filesystem::remove("vimtally-backups");
    ASSERT_TRUE(std::filesystem::create_directories("vimtally-backups/2024-05-06"));
    const vimtally::BackupOutcome notOurs = vimtally::backUpDataFiles(monday + 9h);
    EXPECT_EQ(notOurs.folder, "");
    EXPECT_EQ(notOurs.problems,
              std::vector<std::string>{
                  "vimtally-backups/2024-05-06 was not made by Vimtally; no backup is kept today"});
    EXPECT_EQ(entriesIn("vimtally-backups/2024-05-06"), Names{});
}

// Links keep the old files' blocks once the save puts new files in their place: on a nearly full
// disk the save takes that room back rather than fail for the backup's sake, and says so.
TEST_F(Backups, TheSaveTakesBackTheRoomItsBackupHolds) {
    REQUIRE_CAPABILITY(::geteuid() == 0, "root, to mount a tmpfs");
    ASSERT_TRUE(std::filesystem::create_directory("disk"));
    const ScopedTmpfs disk("disk", "size=512k");
    REQUIRE_CAPABILITY(disk.mounted(), "a tmpfs mount");
    ASSERT_EQ(::chdir("disk"), 0);
    const std::string week(150 * 1024, 'w');
    writeFile("mem1.txt", week);
    writeFile("mem2.txt", week);

    const vimtally::BackupOutcome outcome = vimtally::backUpDataFiles(monday + 9h);
    EXPECT_EQ(outcome.problems, std::vector<std::string>{});
    // Room for each new file beside the old ones, but not beside the old ones and the first.
    vimtally::replaceFileContents("mem1.txt", week + "1");
    vimtally::replaceFileContents("mem2.txt", week + "2");
    EXPECT_EQ(vimtally::readDataFile("mem1.txt").bytes, week + "1");
    EXPECT_EQ(vimtally::readDataFile("mem2.txt").bytes, week + "2");
    EXPECT_EQ(entriesIn(outcome.folder), (Names{".vimtally-backup", "mem2.txt"}));
    EXPECT_EQ(readFile(outcome.folder + "/mem2.txt"), week);
    EXPECT_EQ(vimtally::takeBackupsGivenUp(),
              std::vector<std::string>{"vimtally-backups/2024-05-06"});
    ASSERT_EQ(::chdir(".."), 0);
}

// With several day folders holding old versions, a full disk takes the oldest day's first, and
// only as much as the save needs; the close names the folder it took them from.
TEST_F(Backups, AFullDiskGivesUpTheOldestBackupsFirst) {
    REQUIRE_CAPABILITY(::geteuid() == 0, "root, to mount a tmpfs");
    ASSERT_TRUE(std::filesystem::create_directory("disk"));
    const ScopedTmpfs disk("disk", "size=512k");
    REQUIRE_CAPABILITY(disk.mounted(), "a tmpfs mount");
    ASSERT_EQ(::chdir("disk"), 0);
    const auto version = [](char c) { return std::string(120 * 1024, c); };
    writeFile("mem1.txt", version('1'));
    std::vector<std::string> folders;
    for (int day = 0; day < 3; ++day) {
        folders.push_back(vimtally::backUpDataFiles(monday + days(day) + 9h).folder);
        vimtally::replaceFileContents("mem1.txt", version(static_cast<char>('2' + day)));
    }
    ASSERT_EQ(vimtally::takeBackupsGivenUp(), std::vector<std::string>{});

    vimtally::replaceFileContents("mem1.txt", version('5'));
    EXPECT_EQ(readFile("mem1.txt"), version('5'));
    EXPECT_EQ(vimtally::takeBackupsGivenUp(), std::vector<std::string>{folders[0]});
    EXPECT_FALSE(std::filesystem::exists(folders[0] + "/mem1.txt"));
    EXPECT_EQ(readFile(folders[1] + "/mem1.txt"), version('2'));
    EXPECT_EQ(readFile(folders[2] + "/mem1.txt"), version('3'));
    ASSERT_EQ(::chdir(".."), 0);
}

// Written in place (a folder without write bits), the file would change its backup link with it.
TEST_F(Backups, AFileWrittenInPlaceLeavesItsBackupAsItWas) {
    writeFile("mem1.txt", "old");
    ASSERT_EQ(vimtally::backUpDataFiles(monday + 9h).problems, std::vector<std::string>{});
    ASSERT_EQ(::chmod(".", 0555), 0);
    vimtally::replaceFileContents("mem1.txt", "new");
    ASSERT_EQ(::chmod(".", 0755), 0);
    EXPECT_EQ(readFile("mem1.txt"), "new");
    EXPECT_EQ(readFile("vimtally-backups/2024-05-06/mem1.txt"), "old");
    EXPECT_NE(inodeOf("vimtally-backups/2024-05-06/mem1.txt"), inodeOf("mem1.txt"));
}

} // namespace

namespace {

// Copies are the user's alone (0600) whatever the data files' mode, also where the folder's owner
// made the week readable by others: a file with another name is copied (so that the backup keeps
// its old content), at the day's backup and when another program's version is kept at the close.
TEST_F(Backups, CopiesAreTheUsersAloneInALoosenedWeek) {
    ASSERT_EQ(::chmod(".", 0755), 0);
    ASSERT_EQ(::mkdir("elsewhere", 0755), 0);
    for (const char* name : {"Hfood.txt", "mem1.txt", "mem3.txt"}) {
        writeFile(name, std::string("old ") + name);
        ASSERT_EQ(::chmod(name, 0644), 0);
    }
    ASSERT_EQ(::link("mem1.txt", "elsewhere/another-name"), 0);
    ASSERT_EQ(::link("mem3.txt", "elsewhere/a-third-name"), 0);

    const vimtally::BackupOutcome backup = vimtally::backUpDataFiles(monday + 9h);
    ASSERT_EQ(backup.problems, std::vector<std::string>{});
    const vimtally::FileOrigin origin{"mem3.txt", 0, 0, 0, 0};
    const std::optional<vimtally::OutsideChange> kept =
        vimtally::checkOutsideChange(origin, "mem3.txt", monday + 9h);
    ASSERT_TRUE(kept && !kept->keptAs.empty());

    for (const std::string& copy : {backup.folder + "/mem1.txt", kept->keptAs}) {
        SCOPED_TRACE(copy);
        EXPECT_NE(inodeOf(copy), inodeOf(copy == kept->keptAs ? "mem3.txt" : "mem1.txt"));
        EXPECT_EQ(modeOf(copy), 0600u);
    }
    EXPECT_EQ(modeOf(backup.folder + "/Hfood.txt"), 0644u) << "a link is the file itself";
}

} // namespace

namespace {

// The day's missing backup is told once a day in each data folder: a second folder's user hears
// of its own, and the next day brings the reminder back.
TEST_F(Backups, AMissingBackupIsToldOnceADayInEachFolder) {
    ASSERT_EQ(::mkdir("other", 0700), 0);
    const auto toldIn = [](const char* folder, local_days day) {
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        const bool told = vimtally::firstBackupWarningToday(day);
        std::filesystem::current_path(previous);
        return told;
    };
    EXPECT_TRUE(toldIn(".", monday));
    EXPECT_FALSE(toldIn(".", monday));
    EXPECT_TRUE(toldIn("other", monday));
    EXPECT_FALSE(toldIn("other", monday));
    EXPECT_FALSE(toldIn(".", monday));
    EXPECT_TRUE(toldIn(".", monday + days(1)));
    EXPECT_FALSE(toldIn(".", monday + days(1)));
}

} // namespace
