#include "error_of.h"
#include "privileges.h"
#include "record/sheet_rules.h"
#include "record/week.h"
#include "record/week_rules.h"
#include "storage/in_place_journal.h"
#include "storage/week_files.h"
#include "temp_dir.h"

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace std::chrono;
using vimtally::Week;
using vimtally::WeekFiles;
using Files = std::map<std::string, std::string>;
using Lines = std::vector<std::string>;

const local_seconds sunday = local_days{2026y / December / 20} + 18h;

Lines sorted(Lines lines) {
    std::stable_sort(lines.begin(), lines.end());
    return lines;
}

// A week as a user's folder holds it after some use: LF line breaks, lists typed unsorted.
const Files stored{
    {"hfood.txt", "3\n8\n,MON,TUE,WED,THU,FRI,SAT,SUN\nOats,Y,,,,,,\n,,,,,,,\n"},
    {"indsave.txt", "2\n8\n,MON,TUE,WED,THU,FRI,SAT,SUN\nCake,,,,,,,Y\n"},
    {"EXEsave.txt", "2\n8\n,MON,TUE,WED,THU,FRI,SAT,SUN\nRun,,,,,,,\n"},
    {"mem1.txt", "Pears\nApples\n"},
    {"mem2.txt", "Cake"},
    {"mem3.txt", "\nRun\n"},
    {"tot.cfg", "400\nkept as it was\n"},
    {"cfig.vtz", "000100\n000300\n"},
};

class WeekFilesTest : public TempDirTest {
protected:
    void writeFiles(const Files& files) {
        for (const auto& [name, bytes] : files)
            writeFile(name, bytes);
    }
    Files filesIn() {
        Files files;
        for (const std::string& name : entries())
            if (std::filesystem::is_regular_file(name))
                files[name] = readFile(name);
        return files;
    }

    Week week;
    WeekFiles files{week};
};

TEST_F(WeekFilesTest, AWholeWeekComesBackAsTheCloseLeavesIt) {
    writeFiles(stored);
    files.load(sorted, sunday);
    EXPECT_EQ(week.items(vimtally::healthyFood).textLines(),
              (vimtally::TextLines{{"Apples", "Pears"}, true}));
    EXPECT_EQ(week.sheet(vimtally::healthyFood).cell(0, 2), "Pears");
    EXPECT_EQ(week.sheet(vimtally::healthyFood).cell(0, 3), "Oats");
    EXPECT_EQ(week.sheet(vimtally::healthyFood).cell(1, 3), "Y");
    EXPECT_EQ(week.sheet(vimtally::indulgences).cell(0, 0), "");
    EXPECT_EQ(week.sheet(vimtally::indulgences).cell(0, 1), "Cake");
    EXPECT_EQ(week.weeklyTotals.entries(), (Lines{"000100", "000300"}));
    EXPECT_EQ(week.weeklyTotals.runningTotal(), 400);

    week.sheet(vimtally::exercises).setCell(3, 1, "Y");
    week.weeklyTotals.addWeek("000050", 50);
    const vimtally::SaveOutcome outcome = files.save(sunday);
    EXPECT_TRUE(outcome.allSaved);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_TRUE(outcome.outsideChanges.empty());
    EXPECT_TRUE(outcome.backupProblems.empty());

    // An empty field comes back as a quoted space, one after the last comma as no cell at all
    // (an empty one). The sheets have the rows they are shown with; the corner takes no item, and
    // a mark whose item left the list ("Oats") moves after the listed items with its name.
    const std::string emptyRow = ",,,,,,,\r\n";
    const auto sheetFile = [&](const std::string& namedRows) {
        std::string text = "101\r\n8\r\n,MON,TUE,WED,THU,FRI,SAT,SUN\r\n" + namedRows;
        while (std::count(text.begin(), text.end(), '\n') < 103)
            text += emptyRow;
        return text;
    };
    const Files expected{
        {"hfood.txt", sheetFile(R"(Apples,," "," "," "," "," ",)"
                                "\r\n"
                                R"(Pears," "," "," "," "," "," ",)"
                                "\r\n"
                                R"(Oats,Y," "," "," "," "," ",)"
                                "\r\n")},
        {"indsave.txt", sheetFile(R"(Cake," "," "," "," "," "," ",Y)"
                                  "\r\n")},
        {"EXEsave.txt", sheetFile(R"(Run," "," ",Y," "," "," ",)"
                                  "\r\n")},
        {"mem1.txt", "Apples\r\nPears\r\n"},
        {"mem2.txt", "Cake\r\n"},
        {"mem3.txt", "\r\nRun\r\n"},
        {"tot.cfg", "450\r\nkept as it was\r\n"},
        {"cfig.vtz", "000100\r\n000300\r\n000050\r\n"},
    };
    Files written = filesIn();
    EXPECT_EQ(written, expected);
    // The day's first close kept the week as it was before.
    for (const auto& [name, bytes] : stored)
        EXPECT_EQ(readFile(machineBackups() + "/2026-12-20/" + name), bytes) << name;
}

// A file that cannot be read ends the start-up; the close then writes what was read and what
// does not exist yet, and never the files left unread.
TEST_F(WeekFilesTest, AStartUpThatStopsLeavesTheUnreadFilesAlone) {
    Files damaged = stored;
    damaged["mem3.txt"] = std::string("\0", 1) + "but more than 32 MiB is not needed here";
    damaged["EXEsave.txt"] = "many\n8\n";
    damaged.erase("indsave.txt");
    damaged.erase("cfig.vtz");
    writeFiles(damaged);
    EXPECT_EQ(errorOf([&] { files.load(sorted, sunday); }), "Cannot open file indsave.txt");
    EXPECT_TRUE(files.save(sunday).allSaved);
    Files after = filesIn();
    for (const char* unread :
         {"hfood.txt", "EXEsave.txt", "mem1.txt", "mem2.txt", "mem3.txt", "tot.cfg"})
        EXPECT_EQ(after[unread], damaged[unread]) << unread;
    EXPECT_EQ(after["indsave.txt"].substr(0, 8), "101\r\n8\r\n");
    EXPECT_EQ(after["cfig.vtz"], "");

    Week second;
    WeekFiles again(second);
    writeFile("indsave.txt", stored.at("indsave.txt"));
    EXPECT_EQ(errorOf([&] { again.load(sorted, sunday); }), "'many' is not a valid integer value");
}

// A file that cannot be written does not cost the others: each is tried in the close's order.
TEST_F(WeekFilesTest, EveryFileThatCanBeWrittenIsWritten) {
    writeFiles(stored);
    files.load(sorted, sunday);
    week.sheet(vimtally::healthyFood).setCell(2, 1, "Y");
    for (const char* refused : {"cfig.vtz", "mem2.txt"})
        ASSERT_EQ(::chmod(refused, 0444), 0);
    const vimtally::SaveOutcome outcome = files.save(sunday);
    EXPECT_FALSE(outcome.allSaved);
    EXPECT_EQ(outcome.failures,
              (Lines{"Cannot create file cfig.vtz", "Cannot create file mem2.txt"}));
    const Files after = filesIn();
    EXPECT_EQ(after.at("cfig.vtz"), stored.at("cfig.vtz"));
    EXPECT_EQ(after.at("mem2.txt"), stored.at("mem2.txt"));
    EXPECT_EQ(after.at("mem1.txt"), "Apples\r\nPears\r\n");
    EXPECT_EQ(after.at("hfood.txt").substr(0, 48),
              "101\r\n8\r\n,MON,TUE,WED,THU,FRI,SAT,SUN\r\nApples,,Y,");
}

// A week calculated, closed and opened again is still counted once; Delete ends it.
TEST_F(WeekFilesTest, TheWeeksEntryOutlivesAClose) {
    writeFiles(stored);
    files.load(sorted, sunday);
    week.weekEnd.offerBoth();
    vimtally::calculateWeek(week); // Oats and Cake: 30 - 20
    week.sheet(vimtally::healthyFood).setCell(2, 1, "Y");
    week.weekEnd.offerBoth();
    vimtally::calculateWeek(week); // and Apples
    EXPECT_EQ(week.weeklyTotals.entries(), (Lines{"000100", "000300", "000040"}));
    EXPECT_TRUE(files.save(sunday).allSaved);
    EXPECT_EQ(readFile(".vimtally-week"), "2\r\n000040\r\n");

    const auto reopened = [&](auto&& use) {
        Week again;
        WeekFiles againFiles(again);
        againFiles.load(sorted, sunday);
        again.weekEnd.offerBoth();
        use(again);
        EXPECT_TRUE(againFiles.save(sunday).allSaved);
    };
    reopened([](Week& again) {
        again.sheet(vimtally::exercises).setCell(1, 1, "Y");
        vimtally::calculateWeek(again);
        EXPECT_EQ(again.weeklyTotals.entries(), (Lines{"000100", "000300", "000090"}));
        EXPECT_EQ(again.weeklyTotals.runningTotal(), 490);
    });
    EXPECT_EQ(readFile(".vimtally-week"), "2\r\n000090\r\n");
    // The entry edited by hand is no longer the week's: the next Calculate adds anew.
    writeFile("cfig.vtz", "000100\r\n000300\r\n000095\r\n");
    reopened([](Week& again) {
        vimtally::calculateWeek(again);
        EXPECT_EQ(again.weeklyTotals.entries().size(), 4u);
        vimtally::deleteMarks(again);
    });
    EXPECT_FALSE(std::filesystem::exists(".vimtally-week"));
}

// The week's entry file is the program's own: a link planted by its name is replaced, never
// written through.
TEST_F(WeekFilesTest, TheWeeksEntryIsNeverWrittenThroughALink) {
    writeFiles(stored);
    writeFile("elsewhere.txt", "someone's notes\n");
    ASSERT_EQ(::symlink("elsewhere.txt", ".vimtally-week"), 0);
    files.load(sorted, sunday);
    week.weekEnd.offerBoth();
    vimtally::calculateWeek(week);
    EXPECT_TRUE(files.save(sunday).allSaved);
    EXPECT_EQ(readFile("elsewhere.txt"), "someone's notes\n");
    EXPECT_FALSE(std::filesystem::is_symlink(".vimtally-week"));
    EXPECT_EQ(readFile(".vimtally-week"), "2\r\n000010\r\n");
}

// The start titled the sheet's rows anew, so a sheet another program changed meanwhile cannot be
// put together with the week's: the week's is written, the other kept first.
TEST_F(WeekFilesTest, AFileChangedMeanwhileIsKeptBeforeItIsWritten) {
    writeFiles(stored);
    files.load(sorted, sunday);
    writeFile("hfood.txt", "1\n1\nChocolate\n");
    const vimtally::SaveOutcome outcome = files.save(sunday);
    ASSERT_EQ(outcome.outsideChanges.size(), 1u);
    EXPECT_EQ(outcome.outsideChanges[0].fileName, "hfood.txt");
    EXPECT_EQ(readFile(outcome.outsideChanges[0].keptAs), "1\n1\nChocolate\n");
    EXPECT_EQ(readFile("hfood.txt").substr(0, 8), "101\r\n8\r\n");
    EXPECT_TRUE(outcome.allSaved);
}

// Another program's version that cannot be kept (the backups folder's place taken by a file, a
// day folder that is not the program's) is left as it is: the close tells so and does not write.
TEST_F(WeekFilesTest, AnOutsideVersionThatCannotBeKeptIsNotWrittenOver) {
    const std::string day = machineBackups() + "/2026-12-20";
    const std::function<void()> blockers[] = {
        [] { writeFile("vimtally-backups", "a file in the folder's place"); },
        [&day] { std::filesystem::create_directories(day); },
    };
    for (const auto& block : blockers) {
        std::filesystem::remove_all("vimtally-backups");
        writeFiles(stored);
        Week changedWeek;
        WeekFiles changedFiles{changedWeek};
        changedFiles.load(sorted, sunday);
        writeFile("hfood.txt", "1\n1\nChocolate\n");
        block();
        const vimtally::SaveOutcome outcome = changedFiles.save(sunday);
        ASSERT_EQ(outcome.outsideChanges.size(), 1u);
        EXPECT_EQ(outcome.outsideChanges[0].keptAs, "");
        EXPECT_NE(outcome.outsideChanges[0].problem, "");
        EXPECT_EQ(readFile("hfood.txt"), "1\n1\nChocolate\n");
        EXPECT_FALSE(outcome.allSaved);
        EXPECT_EQ(readFile("mem1.txt"), "Apples\r\nPears\r\n") << "the other files are saved";
    }
}

// A save in place that a kill cut short is completed before the week is read, so that the
// start reads the whole new text rather than the half-written file.
TEST_F(WeekFilesTest, TheStartCompletesASaveCutShortBeforeReading) {
    writeFiles(stored);
    struct stat st {};
    ASSERT_EQ(::stat("mem1.txt", &st), 0);
    {
        // What a kill leaves after the journal is kept and the write has begun.
        const vimtally::InPlaceJournal journal("mem1.txt", st, stored.at("mem1.txt"),
                                               "Bananas\r\nPears\r\n", "mem1.txt");
        ASSERT_TRUE(journal.recorded());
    }
    writeFile("mem1.txt", "Bananas\r\n" + stored.at("mem1.txt").substr(9));
    files.load(sorted, sunday);
    EXPECT_EQ(week.items(vimtally::healthyFood).textLines(),
              (vimtally::TextLines{{"Bananas", "Pears"}, true}));
    EXPECT_EQ(readFile("mem1.txt"), "Bananas\r\nPears\r\n");
    EXPECT_EQ(files.startNotices(), Lines{});
}

// The close puts the files in place in its fixed order, the lists before the sheets, so that a
// close cut short never leaves sheets newer than the lists that title them.
TEST_F(WeekFilesTest, TheCloseWritesTheFilesInItsOrder) {
    writeFiles(stored);
    files.load(sorted, sunday);
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, ".", IN_MOVED_TO), 0);
    EXPECT_TRUE(files.save(sunday).allSaved);

    Lines written;
    alignas(inotify_event) char events[64 * 1024];
    const ssize_t size = ::read(watch, events, sizeof events);
    ::close(watch);
    for (ssize_t at = 0; at < size;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        const std::string name = event->len > 0 ? event->name : "";
        if (stored.contains(name))
            written.push_back(name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    EXPECT_EQ(written, (Lines{"cfig.vtz", "mem1.txt", "mem2.txt", "mem3.txt", "tot.cfg",
                              "hfood.txt", "indsave.txt", "EXEsave.txt"}));
}

// With no descriptor left (idle connections took them all) no file can be read to compare, nor
// written: each is told as not saved, none as changed by another program, and all stay as they
// were.
TEST_F(WeekFilesTest, AFileThatCannotBeReadAtTheCloseIsNoOutsideChange) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' runtime needs descriptors of its own to check and report.
    GTEST_SKIP() << "no descriptors to spare under the sanitizers";
#endif
    writeFiles(stored);
    files.load(sorted, sunday);
    const Files before = filesIn();
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit none = saved;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    const vimtally::SaveOutcome outcome = files.save(sunday);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);

    EXPECT_EQ(outcome.outsideChanges.size(), 0u);
    EXPECT_FALSE(outcome.allSaved);
    EXPECT_EQ(outcome.failures,
              (Lines{"Cannot open file cfig.vtz", "Cannot open file mem1.txt",
                     "Cannot open file mem2.txt", "Cannot open file mem3.txt",
                     "Cannot open file tot.cfg", "Cannot open file Hfood.txt",
                     "Cannot open file indsave.txt", "Cannot open file EXEsave.txt"}));
    EXPECT_EQ(filesIn(), before);
}

// In a week shared with another user, a data file that is a link of that user's could point at
// any file of the user's (~/notes.txt): the start refuses it rather than take its lines for row
// titles, and the close writes nothing through it. A link of the user's own, or any link in a
// folder nobody else may write, is followed as before.
TEST_F(WeekFilesTest, ALinkAnotherUserCouldHaveMadeIsNotFollowed) {
    REQUIRE_CAPABILITY(canBecomeNobody(), "root, to give a link to another user");
    ASSERT_EQ(::mkdir("week", 0700), 0);
    ASSERT_EQ(::chdir("week"), 0);
    const std::string notes = std::filesystem::absolute("../notes.txt").string();
    const std::string refused =
        "mem3.txt is a link another user may have put in this folder; Vimtally does not follow it";
    struct Case {
        const char* what;
        mode_t folderMode;
        bool othersLink;
        bool linkedAtStart; // else put in place while the program runs
        bool followed;
    };
    const Case cases[] = {
        {"another's link in a shared folder", 0777, true, true, false},
        {"another's link put in place meanwhile", 0777, true, false, false},
        {"another's link in a folder only the user may write", 0755, true, true, true},
        {"the user's own link in a shared folder", 0777, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chmod(".", 0700), 0);
        std::filesystem::remove("mem3.txt");
        writeFiles(stored);
        writeFile(notes, "zeta\nalpha\n");
        const auto link = [&] {
            std::filesystem::remove("mem3.txt");
            ASSERT_EQ(::symlink(notes.c_str(), "mem3.txt"), 0);
            if (c.othersLink) {
                ASSERT_EQ(::lchown("mem3.txt", nobodyUid(), static_cast<gid_t>(-1)), 0);
            }
        };
        if (c.linkedAtStart)
            link();
        ASSERT_EQ(::chmod(".", c.folderMode), 0);
        Week linkedWeek;
        WeekFiles linkedFiles{linkedWeek};
        const std::string loadError = errorOf([&] { linkedFiles.load(sorted, sunday); });
        if (!c.linkedAtStart)
            link();
        const vimtally::SaveOutcome outcome = linkedFiles.save(sunday);
        if (c.followed) {
            EXPECT_EQ(loadError, "");
            EXPECT_EQ(readFile(notes), "alpha\r\nzeta\r\n");
            continue;
        }
        EXPECT_EQ(loadError, c.linkedAtStart ? refused : "");
        EXPECT_EQ(readFile(notes), "zeta\nalpha\n");
        // Refused at the start, the file is never to be written; put in place meanwhile, it is
        // told and not written.
        EXPECT_EQ(outcome.allSaved, c.linkedAtStart);
        ASSERT_EQ(outcome.outsideChanges.size(), c.linkedAtStart ? 0u : 1u);
        if (!c.linkedAtStart) {
            EXPECT_EQ(outcome.outsideChanges[0].problem, refused);
        }
    }
}

} // namespace
