#include "error_of.h"
#include "privileges.h"
#include "storage/backup_folder.h"
#include "storage/backup_warning.h"
#include "storage/file_io.h"
#include "storage/file_names.h"
#include "storage/outside_change.h"
#include "temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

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

    // This machine's day folders (and whatever else its folder holds).
    Names dayFolders() const { return entriesIn(machineBackups()); }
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
    const std::string day = machineBackups() + "/2024-05-06";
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
    const std::string root = machineBackups();
    // The user's own dated folders, holding what the program keeps there, and dated after every
    // folder of the program's: no rule by name or by content may take them.
    for (const std::string& folder : {root + "/2024-06-01", root + "/2024-06-15"}) {
        ASSERT_TRUE(std::filesystem::create_directories(folder));
        writeFile(folder + "/tot.cfg", "mine");
        writeFile(folder + "/mem1.txt", "mine");
    }

    const local_days start = local_days{2024y / February / 1};
    std::vector<std::string> problems;
    for (int day = 0; day < 40; ++day) {
        if (day == 5) // a user file put into one of the program's folders keeps it whole
            writeFile(root + "/2024-02-02/mine.txt", "mine");
        vimtally::backUpDataFiles(start + days(day) + 12h);
    }
    // A folder of a shut-down killed while filling it.
    const std::string killed = root + "/.vimtally-new-Ab12Cd";
    ASSERT_TRUE(std::filesystem::create_directory(killed));
    writeFile(killed + "/.vimtally-backup", "");
    writeFile(killed + "/tot.cfg", "0");
    writeFile(killed + "/tot.cfg.changed-outside-120000", "1");
    writeFile(killed + "/.tot.cfg.changed-outside-120000-2.vimtally-tmp-Xy12Zw", "1");
    const vimtally::BackupOutcome last = vimtally::backUpDataFiles(start + days(40) + 12h);

    Names expected{"2024-06-01", "2024-06-15", "2024-02-02"};
    for (int day = 40 - 29; day <= 40; ++day)
        expected.insert(vimtally::dateText(start + days(day)));
    EXPECT_EQ(dayFolders(), expected);
    EXPECT_EQ(entriesIn(root + "/2024-02-02"), (Names{".vimtally-backup", "mine.txt", "tot.cfg"}));
    EXPECT_EQ(entriesIn(root + "/2024-06-01"), (Names{"mem1.txt", "tot.cfg"}));
    EXPECT_EQ(entriesIn(root + "/2024-06-15"), (Names{"mem1.txt", "tot.cfg"}));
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
    const std::string root = machineBackups();
    for (const std::string& inTheWay : {std::string("vimtally-backups"), root}) {
        SCOPED_TRACE(inTheWay);
        std::filesystem::remove_all("vimtally-backups");
        if (inTheWay == root) {
            ASSERT_TRUE(std::filesystem::create_directory("vimtally-backups"));
        }
        writeFile(inTheWay, "a file in the way");
        const vimtally::BackupOutcome blocked = vimtally::backUpDataFiles(monday + 9h);
        EXPECT_EQ(blocked.folder, "");
        EXPECT_EQ(blocked.problems, std::vector<std::string>{inTheWay + " is not a folder"});
    }

    std::filesystem::remove_all("vimtally-backups");
    const std::string day = root + "/2024-05-06";
    ASSERT_TRUE(std::filesystem::create_directories(day));
    const vimtally::BackupOutcome notOurs = vimtally::backUpDataFiles(monday + 9h);
    EXPECT_EQ(notOurs.folder, "");
    EXPECT_EQ(notOurs.problems,
              std::vector<std::string>{day + " was not made by Vimtally; no backup is kept today"});
    EXPECT_EQ(entriesIn(day), Names{});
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
              std::vector<std::string>{machineBackups() + "/2024-05-06"});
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

// Closes before backups went into a machine's folder left their day folders right in the backups
// folder: marked and ordered, more of them than are kept, a date of this machine's days among them,
// and one a killed close was filling. They are never counted, taken for today's or removed.
TEST_F(Backups, DayFoldersOfTheOldLayoutAreLeftAsTheyWere) {
    writeFile("tot.cfg", "0");
    const local_days start = local_days{2024y / February / 1};
    std::vector<std::string> old;
    old.reserve(36);
    for (int day = 0; day < 35; ++day)
        old.push_back("vimtally-backups/" + vimtally::dateText(start + days(day)));
    old.push_back("vimtally-backups/.vimtally-new-Ab12Cd");
    for (std::size_t i = 0; i < old.size(); ++i) {
        ASSERT_TRUE(std::filesystem::create_directories(old[i]));
        writeFile(old[i] + "/.vimtally-backup",
                  "made by an old close\norder " + std::to_string(i + 1) + "\n");
        writeFile(old[i] + "/tot.cfg", "old " + std::to_string(i));
    }
    const auto oldLayout = [] {
        std::map<std::string, std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator("vimtally-backups"))
            if (entry.is_regular_file() && entry.path().parent_path().parent_path() ==
                                               std::filesystem::path("vimtally-backups"))
                found[entry.path().string()] = readFile(entry.path().string());
        return found;
    };
    const std::map<std::string, std::string> before = oldLayout();
    ASSERT_EQ(before.size(), 2 * old.size());

    Names expected;
    for (int day = 20; day < 55; ++day) {
        const local_days today = start + days(day);
        const vimtally::BackupOutcome outcome = vimtally::backUpDataFiles(today + 12h);
        EXPECT_EQ(outcome.problems, std::vector<std::string>{});
        EXPECT_EQ(outcome.folder, machineBackups() + "/" + vimtally::dateText(today));
        if (day >= 55 - 30)
            expected.insert(vimtally::dateText(today));
    }
    EXPECT_EQ(oldLayout(), before);
    EXPECT_EQ(dayFolders(), expected);
}

// Written in place (a folder without write bits), the file would change its backup link with it.
TEST_F(Backups, AFileWrittenInPlaceLeavesItsBackupAsItWas) {
    writeFile("mem1.txt", "old");
    ASSERT_EQ(vimtally::backUpDataFiles(monday + 9h).problems, std::vector<std::string>{});
    ASSERT_EQ(::chmod(".", 0555), 0);
    vimtally::replaceFileContents("mem1.txt", "new");
    ASSERT_EQ(::chmod(".", 0755), 0);
    EXPECT_EQ(readFile("mem1.txt"), "new");
    const std::string kept = machineBackups() + "/2024-05-06/mem1.txt";
    EXPECT_EQ(readFile(kept), "old");
    EXPECT_NE(inodeOf(kept), inodeOf("mem1.txt"));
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

namespace {

// One data folder kept on two machines by a sync tool, which carries each one's backups to the
// other. A machine is its state folder: each simulated one has its own XDG_STATE_HOME.
class TwoMachines : public Backups {
protected:
    void SetUp() override {
        Backups::SetUp();
        homes_[0] = std::getenv("XDG_STATE_HOME");
        homes_[1] = homes_[0] + ".other";
        ASSERT_TRUE(std::filesystem::create_directory(homes_[1]));
    }

    void TearDown() override {
        std::filesystem::remove_all(homes_[1]);
        Backups::TearDown();
    }

    // Runs the program's next steps on machine 0 or 1; its folder of backups.
    std::string on(int machine) const {
        EXPECT_EQ(::setenv("XDG_STATE_HOME", homes_[machine].c_str(), 1), 0);
        return "vimtally-backups/" + vimtally::machineName();
    }

    static std::string orderOf(const std::string& folder) {
        const std::string marker = readFile(folder + "/.vimtally-backup");
        return marker.substr(marker.rfind("order "));
    }

private:
    std::string homes_[2];
};

// Both machines close on each of 35 days, taking turns at coming first: the second to close on a
// day finds the other's folder of that date and keeps a backup of its own all the same, each
// machine counts and prunes its own folders alone, and none of the other's goes.
TEST_F(TwoMachines, EachKeepsAndPrunesItsOwnDayFoldersAlone) {
    const std::string folders[2] = {on(0), on(1)};
    ASSERT_NE(folders[0], folders[1]);
    const local_days start = local_days{2024y / February / 1};
    const auto textOf = [](int day, int machine) {
        return "day " + std::to_string(day) + " on machine " + std::to_string(machine) + "\n";
    };
    for (int day = 0; day < 35; ++day) {
        const std::string date = vimtally::dateText(start + days(day));
        for (const int machine : {day % 2, 1 - day % 2}) {
            SCOPED_TRACE(date + " on machine " + std::to_string(machine));
            on(machine);
            vimtally::replaceFileContents("tot.cfg", textOf(day, machine)); // as a save puts it
            const vimtally::BackupOutcome outcome =
                vimtally::backUpDataFiles(start + days(day) + 12h + hours(machine));
            EXPECT_EQ(outcome.problems, std::vector<std::string>{});
            EXPECT_EQ(outcome.folder, folders[machine] + "/" + date);
            EXPECT_TRUE(outcome.dayKept);
        }
    }

    Names expected;
    for (int day = 35 - 30; day < 35; ++day)
        expected.insert(vimtally::dateText(start + days(day)));
    for (const int machine : {0, 1}) {
        SCOPED_TRACE(folders[machine]);
        EXPECT_EQ(entriesIn(folders[machine]), expected);
        for (int day = 35 - 30; day < 35; ++day)
            EXPECT_EQ(readFile(folders[machine] + "/" + vimtally::dateText(start + days(day)) +
                               "/tot.cfg"),
                      textOf(day, machine));
        // Each counts its own folders only: its 35th is its 35th, not the 70th of both.
        EXPECT_EQ(orderOf(folders[machine] + "/" + vimtally::dateText(start + days(34))),
                  "order 35\n");
    }
    EXPECT_EQ(entriesIn("vimtally-backups"), (Names{folders[0].substr(17), folders[1].substr(17)}));
}

// The old versions a full disk gives up are this machine's alone: another's backups are never
// taken for its save, even when nothing else would make the room.
TEST_F(TwoMachines, AFullDiskTakesNoOtherMachinesBackups) {
    REQUIRE_CAPABILITY(::geteuid() == 0, "root, to mount a tmpfs");
    ASSERT_TRUE(std::filesystem::create_directory("disk"));
    const ScopedTmpfs disk("disk", "size=512k");
    REQUIRE_CAPABILITY(disk.mounted(), "a tmpfs mount");
    ASSERT_EQ(::chdir("disk"), 0);
    const auto version = [](char c) { return std::string(std::size_t{200} * 1024, c); };
    writeFile("tot.cfg", "0");
    on(0);
    ASSERT_EQ(vimtally::backUpDataFiles(monday + 9h).problems, std::vector<std::string>{});
    writeFile("mem1.txt", version('a'));
    const std::string other = on(1);
    ASSERT_EQ(vimtally::backUpDataFiles(monday + 10h).problems, std::vector<std::string>{});
    vimtally::replaceFileContents("mem1.txt", version('b'));

    // Only the other machine's old version would make the room.
    on(0);
    EXPECT_EQ(errorOf([&] { vimtally::replaceFileContents("mem1.txt", version('c')); }),
              "Stream write error (mem1.txt)");
    EXPECT_EQ(vimtally::takeBackupsGivenUp(), std::vector<std::string>{});
    EXPECT_EQ(readFile(other + "/2024-05-06/mem1.txt"), version('a'));
    EXPECT_EQ(readFile("mem1.txt"), version('b'));

    // Its own machine takes it back.
    on(1);
    vimtally::replaceFileContents("mem1.txt", version('c'));
    EXPECT_EQ(readFile("mem1.txt"), version('c'));
    EXPECT_EQ(vimtally::takeBackupsGivenUp(), std::vector<std::string>{other + "/2024-05-06"});
    ASSERT_EQ(::chdir(".."), 0);
}

// An outside version is kept in this machine's day folder, whatever the other's holds.
TEST_F(TwoMachines, AnOutsideVersionGoesToThisMachinesDayFolder) {
    writeFile("mem1.txt", "Oats\r\n");
    const std::string other = on(1);
    ASSERT_EQ(vimtally::backUpDataFiles(monday + 9h).problems, std::vector<std::string>{});
    const std::string mine = on(0);
    const vimtally::FileOrigin origin = vimtally::readDataFile("mem1.txt").origin;
    writeFile("mem1.txt", "Oats\r\nRye\r\n");
    const auto change = vimtally::checkOutsideChange(origin, "mem1.txt", monday + 10h);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->keptAs, mine + "/2024-05-06/mem1.txt.changed-outside-100000");
    EXPECT_EQ(entriesIn(other + "/2024-05-06"), (Names{".vimtally-backup", "mem1.txt"}));
}

} // namespace
