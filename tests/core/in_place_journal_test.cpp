#include "error_of.h"
#include "privileges.h"
#include "storage/file_io.h"
#include "storage/in_place_journal.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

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
        const vimtally::InPlaceJournal journal("mem1.txt", st, newText, "mem1.txt");
        EXPECT_TRUE(journal.recorded());
        const Names kept = journals();
        return kept.size() == 1 ? *kept.begin() : std::string();
    }

    Names journals() const {
        Names found;
        if (std::filesystem::exists(stateFolder()))
            for (const auto& entry : std::filesystem::directory_iterator(stateFolder()))
                found.insert(entry.path().string());
        return found;
    }
};

// Whenever the kill struck, the next start has a whole version of the file: a whole journal is
// written to its file, whatever the file holds (nothing yet, a part, all of it), and a journal
// cut short (or damaged) is dropped, since its write in place had not begun.
TEST_F(Journals, TheNextStartCompletesAWholeJournalAndDropsAnyOther) {
    writeFile("mem1.txt", oldText);
    const std::string journal = journalOfNewText();
    ASSERT_FALSE(journal.empty());
    const std::string whole = readFile(journal);
    std::string damaged = whole;
    damaged[whole.size() / 2] ^= 1;

    struct Case {
        const char* what;
        std::string journal;
        std::string fileBefore;
        std::string fileAfter;
    };
    const Case cases[] = {
        {"whole, nothing written yet", whole, oldText, newText},
        {"whole, the file half written", whole, newText.substr(0, 100) + oldText, newText},
        {"whole, the file written", whole, newText, newText},
        {"empty", "", oldText, oldText},
        {"cut in its head", whole.substr(0, 20), oldText, oldText},
        {"cut in its text", whole.substr(0, whole.size() / 2), oldText, oldText},
        {"cut by a byte", whole.substr(0, whole.size() - 1), oldText, oldText},
        {"damaged", damaged, oldText, oldText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("mem1.txt", c.fileBefore); // in place: the journal's file still
        writeFile(journal, c.journal);
        EXPECT_EQ(errorOf([] { vimtally::completeInterruptedWrites(); }), "");
        EXPECT_EQ(readFile("mem1.txt"), c.fileAfter);
        EXPECT_EQ(journals(), Names{});
    }
}

// Another file put in the file's place since (a restore, a sync) is not written over.
TEST_F(Journals, AJournalOfAFileReplacedSinceIsDropped) {
    writeFile("mem1.txt", oldText);
    ASSERT_FALSE(journalOfNewText().empty());
    writeFile("other", "put in its place");
    ASSERT_EQ(::rename("other", "mem1.txt"), 0);
    vimtally::completeInterruptedWrites();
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

} // namespace
