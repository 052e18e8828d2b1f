#include "error_of.h"
#include "privileges.h"
#include "storage/file_io.h"
#include "storage/in_place_journal.h"
#include "temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

namespace {

using Names = std::set<std::string>;

const std::string oldText = "old text\r\n";
const std::string newText = [] {
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "new line " + std::to_string(i) + "\r\n";
    return text;
}();

class Journals : public TempDirTest {
protected:
    // What a write in place of mem1.txt leaves when the process dies right after its journal was
    // made: the journal, kept in the state folder.
    std::string journalOfNewText() {
        struct stat st {};
        EXPECT_EQ(::stat("mem1.txt", &st), 0);
        const vimtally::InPlaceJournal journal("mem1.txt", st, readFile("mem1.txt"), newText,
                                               "mem1.txt");
        EXPECT_TRUE(journal.recorded());
        const Names kept = journals();
        return kept.size() == 1 ? *kept.begin() : std::string();
    }

    // What the state folder holds besides the machine's name.
    Names journals() const { return entriesOf(stateFolder()); }

    static Names entriesOf(const std::string& folder) {
        Names found;
        if (std::filesystem::exists(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (entry.path().filename() != vimtally::machineNameFile)
                    found.insert(entry.path().string());
        return found;
    }
};

// Whenever the kill struck, the next start has a whole version of the file: a whole journal is
// written to its file, whatever the write left there (nothing yet, the new text over a part of
// the old, all of it, cut to its length or not), and a journal cut short (or damaged) is dropped,
// since its write in place had not begun.
TEST_F(Journals, TheNextStartCompletesAWholeJournalAndDropsAnyOther) {
    const std::string longOld = newText.substr(0, 300) + std::string(5000, 'o');
    struct Case {
        const char* what;
        std::string old;
        // The journal, whole, as a part of it, or damaged
        std::string (*journal)(const std::string& whole);
        std::string fileBefore;
        std::string fileAfter;
    };
    const auto whole = [](const std::string& bytes) { return bytes; };
    const Case cases[] = {
        {"nothing written yet", oldText, whole, oldText, newText},
        {"a part written over the old", oldText, whole, newText.substr(0, 5) + oldText.substr(5),
         newText},
        {"a part written past the old", oldText, whole, newText.substr(0, 100), newText},
        {"written", oldText, whole, newText, newText},
        {"a longer old, a part written", longOld, whole,
         newText.substr(0, 1000) + longOld.substr(1000), newText},
        {"a longer old, written but not cut", longOld, whole,
         newText + longOld.substr(newText.size()), newText},
        {"a longer old, nothing written", longOld, whole, longOld, newText},
        {"empty", oldText, [](const std::string&) { return std::string(); }, oldText, oldText},
        {"cut in its head", oldText, [](const std::string& bytes) { return bytes.substr(0, 20); },
         oldText, oldText},
        {"cut in its text", oldText,
         [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }, oldText,
         oldText},
        {"cut by a byte", oldText,
         [](const std::string& bytes) { return bytes.substr(0, bytes.size() - 1); }, oldText,
         oldText},
        {"damaged", oldText,
         [](const std::string& bytes) {
             std::string damaged = bytes;
             damaged[bytes.size() / 2] ^= 1;
             return damaged;
         },
         oldText, oldText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("mem1.txt", c.old);
        const std::string journal = journalOfNewText();
        ASSERT_FALSE(journal.empty());
        const std::string bytes = readFile(journal);
        writeFile("mem1.txt", c.fileBefore); // in place: the journal's file still
        writeFile(journal, c.journal(bytes));
        std::vector<std::string> notices;
        EXPECT_EQ(errorOf([&notices] { notices = vimtally::completeInterruptedWrites(); }), "");
        EXPECT_EQ(notices, std::vector<std::string>{});
        EXPECT_EQ(readFile("mem1.txt"), c.fileAfter);
        EXPECT_EQ(journals(), Names{});
    }
}

// A file written since the kill holds the user's text: an edit, a backup restored with cp (which
// writes in place), another folder's file on the same inode (a folder deleted and made again).
// It is left as it is; the journal's text is kept beside the journal and the start says so.
TEST_F(Journals, AFileWrittenSinceTheKillIsLeftAndTheJournalsTextKept) {
    const std::string longOld = newText.substr(0, 300) + std::string(5000, 'o');
    struct Case {
        const char* what;
        std::string old;
        std::string fileBefore;
    };
    const Case cases[] = {
        {"a line added", oldText, oldText + "Yoga\r\n"},
        {"a letter changed", oldText, "old tixt\r\n"},
        {"emptied, as a new folder's first week", oldText, ""},
        {"the new text with a line added", oldText, newText + "Yoga\r\n"},
        {"a part of the new over other text", longOld,
         newText.substr(0, 1000) + std::string(longOld.size() - 1000, 'x')},
        {"the new text cut short by an editor", longOld, newText.substr(0, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("mem1.txt", c.old);
        ASSERT_FALSE(journalOfNewText().empty());
        writeFile("mem1.txt", c.fileBefore);
        std::vector<std::string> notices;
        EXPECT_EQ(errorOf([&notices] { notices = vimtally::completeInterruptedWrites(); }), "");
        const std::string kept = stateFolder() + "/mem1.txt.cut-short-save";
        EXPECT_EQ(notices, std::vector<std::string>{
                               "mem1.txt was changed by another program after Vimtally's save of "
                               "it was cut short; that version is left as it is, and the text the "
                               "save was writing is kept in " +
                               kept});
        EXPECT_EQ(readFile("mem1.txt"), c.fileBefore);
        EXPECT_EQ(readFile(kept), newText);
        EXPECT_EQ(modeOf(kept), 0600u);
        EXPECT_EQ(journals(), Names{kept});
        std::filesystem::remove(kept);
    }
}

// A journal says which file it completes, and anyone who may write where journals are kept (a
// week's backups folder, a week another user shares) can plant one, knowing a file's device and
// inode from stat. Only a journal of the user's own that names a data file of the folder itself,
// not through a link, is ever written.
TEST_F(Journals, APlantedJournalWritesNoOtherFile) {
    ASSERT_EQ(::mkdir("week", 0755), 0);
    ASSERT_EQ(::chdir("week"), 0);
    const std::string victim = std::filesystem::absolute("../victim.txt").string();
    writeFile(victim, oldText);
    writeFile("mem1.txt", oldText);
    const std::string machine = machineBackups();
    for (const std::string& folder : {std::string("vimtally-backups"), machine})
        ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0) << folder;
    struct stat folder {};
    struct stat victimStat {};
    ASSERT_EQ(::stat(".", &folder), 0);
    ASSERT_EQ(::stat(victim.c_str(), &victimStat), 0);
    const std::string journal = machine + "/.vimtally-journal-" + std::to_string(folder.st_dev) +
                                "-" + std::to_string(folder.st_ino) + "-planted";
    const std::string cannotComplete = "The save of mem1.txt was cut short and cannot be "
                                       "completed; the text it was saving is kept in " +
                                       journal;
    struct Case {
        const char* what;
        std::string entry;
        bool linked; // mem1.txt a link to the victim
        bool othersJournal;
        std::string error;
        bool journalStays;
    };
    const Case cases[] = {
        {"an absolute path", victim, false, false, "", false},
        {"a path up", "../victim.txt", false, false, "", false},
        {"a file of the folder that is no data file", "victim.txt", false, false, "", false},
        {"a data file that is a link", "mem1.txt", true, false, cannotComplete, true},
        {"another user's journal", "mem1.txt", true, true, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.othersJournal && !canBecomeNobody())
            continue; // giving a journal away needs root
        std::filesystem::remove("mem1.txt");
        std::filesystem::remove("victim.txt");
        ASSERT_EQ(::symlink(victim.c_str(), c.linked ? "mem1.txt" : "victim.txt"), 0);
        writeFile(journal, vimtally::journalBytes(c.entry, victimStat, oldText, newText));
        if (c.othersJournal) {
            ASSERT_EQ(::chown(journal.c_str(), nobodyUid(), static_cast<gid_t>(-1)), 0);
        }
        EXPECT_EQ(errorOf([] { vimtally::completeInterruptedWrites(); }), c.error);
        EXPECT_EQ(readFile(victim), oldText);
        EXPECT_EQ(std::filesystem::exists(journal), c.journalStays);
        std::filesystem::remove(journal);
    }
}

// Another file put in the file's place since (a restore, a sync) is not written over.
TEST_F(Journals, AJournalOfAFileReplacedSinceIsDropped) {
    writeFile("mem1.txt", oldText);
    ASSERT_FALSE(journalOfNewText().empty());
    writeFile("other", "put in its place");
    ASSERT_EQ(::rename("other", "mem1.txt"), 0);
    EXPECT_EQ(vimtally::completeInterruptedWrites(), std::vector<std::string>{});
    EXPECT_EQ(readFile("mem1.txt"), "put in its place");
    EXPECT_EQ(journals(), Names{});
}

// A whole journal that cannot be written to its file stops the start-up with a message, and
// stays for a later start.
TEST_F(Journals, AJournalThatCannotBeCompletedIsKeptAndSaysSo) {
    REQUIRE_CAPABILITY(canBecomeNobody(), "root, to run a part as nobody");
    writeFile("mem1.txt", oldText);
    const std::string journal = journalOfNewText();
    ASSERT_FALSE(journal.empty());
    // Nobody may read the journal and the folder, but not write the file, which is root's.
    ASSERT_EQ(::chmod(".", 0755), 0);
    for (const std::string& path : {stateFolder() + "/..", stateFolder(), journal})
        ASSERT_EQ(::chown(path.c_str(), nobodyUid(), static_cast<gid_t>(-1)), 0) << path;
    const int refused = runAsNobody([&journal] {
        return errorOf([] { vimtally::completeInterruptedWrites(); }) ==
                       "The save of mem1.txt was cut short and cannot be completed; the text it "
                       "was saving is kept in " +
                           journal
                   ? 0
                   : 1;
    });
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(readFile("mem1.txt"), oldText);
    EXPECT_EQ(journals(), Names{journal});
}

// A write in place leaves no journal once it is done.
TEST_F(Journals, AWriteInPlaceLeavesNone) {
    writeFile("mem1.txt", oldText);
    ASSERT_EQ(::chmod(".", 0555), 0); // a folder that takes no new files
    vimtally::replaceFileContents("mem1.txt", newText);
    ASSERT_EQ(::chmod(".", 0755), 0);
    EXPECT_EQ(readFile("mem1.txt"), newText);
    EXPECT_EQ(journals(), Names{});
    EXPECT_TRUE(std::filesystem::exists(stateFolder())) << "the write kept no journal";
}

// One data folder kept on two machines by a sync tool, which carries each one's journals to the
// other. The folder is the same one here, so the journals even bear the same device and inode
// numbers, as they may by chance on two machines: each machine still completes its own alone, and
// another's, whole or cut short, stays byte for byte for that machine to complete.
TEST_F(Journals, EachMachineCompletesItsOwnJournalsAlone) {
    ASSERT_EQ(::mkdir("vimtally-backups", 0700), 0);
    // The other machine's state folder, inside the test's folder, which goes with it.
    const std::string homes[2] = {std::getenv("XDG_STATE_HOME"),
                                  std::filesystem::absolute("other-machine").string()};
    ASSERT_TRUE(std::filesystem::create_directory(homes[1]));
    // Makes machine 0 or 1 the one the program runs on, with its folder of backups, as the day's
    // backup makes it before any write.
    const auto on = [&homes](int machine) {
        EXPECT_EQ(::setenv("XDG_STATE_HOME", homes[machine].c_str(), 1), 0);
        std::string folder = "vimtally-backups/" + vimtally::machineName();
        std::filesystem::create_directory(folder);
        return folder;
    };
    // A write in place killed right after its journal was made.
    const auto killedWrite = [](const char* name) {
        writeFile(name, oldText);
        struct stat st {};
        EXPECT_EQ(::stat(name, &st), 0);
        const vimtally::InPlaceJournal journal(name, st, oldText, newText, name);
        EXPECT_TRUE(journal.recorded());
    };

    const std::string other = on(1);
    killedWrite("mem1.txt");
    killedWrite("mem3.txt");
    const Names othersJournals = entriesOf(other);
    ASSERT_EQ(othersJournals.size(), 2u);
    // Its journal of mem3.txt cut short: a journal the other machine drops, but not this one.
    const auto cut =
        std::find_if(othersJournals.begin(), othersJournals.end(), [](const std::string& journal) {
            return readFile(journal).find("\nmem3.txt\n") != std::string::npos;
        });
    ASSERT_NE(cut, othersJournals.end());
    writeFile(*cut, readFile(*cut).substr(0, 40));
    std::map<std::string, std::string> othersBytes;
    for (const std::string& journal : othersJournals)
        othersBytes[journal] = readFile(journal);

    const std::string mine = on(0);
    killedWrite("mem2.txt");
    ASSERT_EQ(entriesOf(mine).size(), 1u);
    EXPECT_EQ(vimtally::completeInterruptedWrites(), std::vector<std::string>{});
    EXPECT_EQ(readFile("mem2.txt"), newText);
    EXPECT_EQ(entriesOf(mine), Names{});
    EXPECT_EQ(readFile("mem1.txt"), oldText);
    EXPECT_EQ(readFile("mem3.txt"), oldText);
    for (const auto& [journal, bytes] : othersBytes)
        EXPECT_EQ(readFile(journal), bytes) << journal;

    on(1);
    EXPECT_EQ(vimtally::completeInterruptedWrites(), std::vector<std::string>{});
    EXPECT_EQ(readFile("mem1.txt"), newText);
    EXPECT_EQ(readFile("mem3.txt"), oldText);
    EXPECT_EQ(entriesOf(other), Names{});
}

} // namespace
