#include "error_of.h"
#include "privileges.h"
#include "storage/data_limits.h"
#include "storage/file_io.h"
#include "temp_dir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

using Names = std::set<std::string>;

class FileIo : public TempDirTest {
protected:
    static ino_t inodeOf(const std::string& name) {
        struct stat st {};
        EXPECT_EQ(::stat(name.c_str(), &st), 0);
        return st.st_ino;
    }
};

TEST_F(FileIo, ReadsTheLinesOfAFile) {
    writeFile("mem1.txt", "Oats\nbread\r\n\r\nlast");
    const vimtally::TextLines text = vimtally::readDataLines("mem1.txt").text;
    EXPECT_EQ(text.lines, (std::vector<std::string>{"Oats", "bread", "", "last"}));
    EXPECT_FALSE(text.endsWithBreak);
}

TEST_F(FileIo, ReadsAnEmptyFileAsNoLines) {
    writeFile("cfig.vtz", "");
    EXPECT_EQ(vimtally::readDataLines("cfig.vtz").text, vimtally::TextLines{});
}

TEST_F(FileIo, ADirectoryCannotBeOpened) {
    ASSERT_TRUE(std::filesystem::create_directory("mem2.txt"));
    EXPECT_EQ(errorOf([] { vimtally::readDataFile("mem2.txt").bytes; }),
              "Cannot open file mem2.txt");
}

TEST_F(FileIo, ReplacesByRenamingACompleteNewFile) {
    writeFile("tot.cfg", "1234\r\nnote\r\n");
    const ino_t before = inodeOf("tot.cfg");
    vimtally::writeEditorFile("tot.cfg", {{"-250", "note"}, true});
    EXPECT_EQ(readFile("tot.cfg"), "-250\r\nnote\r\n");
    EXPECT_NE(inodeOf("tot.cfg"), before); // never written in place
    EXPECT_EQ(entries(), Names{"tot.cfg"});
}

TEST_F(FileIo, ListAndEditorWriters) {
    vimtally::writeListFile("cfig.vtz", {});
    EXPECT_EQ(readFile("cfig.vtz"), "");
    vimtally::writeListFile("cfig.vtz", {"000150", ""});
    EXPECT_EQ(readFile("cfig.vtz"), "000150\r\n\r\n");
    vimtally::writeEditorFile("tot.cfg", {{"0"}, false});
    EXPECT_EQ(readFile("tot.cfg"), "0");
    const std::string bytes("\xFF\x01 \x80", 4);
    vimtally::replaceFileContents("raw", bytes);
    EXPECT_EQ(readFile("raw"), bytes);
}

TEST_F(FileIo, KeepsThePermissionBits) {
    writeFile("mem3.txt", "old");
    ASSERT_EQ(::chmod("mem3.txt", 0640), 0);
    vimtally::replaceFileContents("mem3.txt", "new");
    EXPECT_EQ(modeOf("mem3.txt"), 0640u);
    ASSERT_EQ(::chmod("mem3.txt", 0604), 0);
    vimtally::replaceFileContents("mem3.txt", "newer");
    EXPECT_EQ(modeOf("mem3.txt"), 0604u);
}

// The week is nobody else's business, whatever umask the session has.
TEST_F(FileIo, NewFileIsTheUsersAlone) {
    const mode_t previous = ::umask(022);
    vimtally::replaceFileContents("mem3.txt", "new");
    ::umask(previous);
    EXPECT_EQ(modeOf("mem3.txt"), 0600u);
}

TEST_F(FileIo, KeepsTheOwnerWhenAllowed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file away";
    writeFile("mem3.txt", "old");
    ASSERT_EQ(::chown("mem3.txt", 4321, 4322), 0);
    vimtally::replaceFileContents("mem3.txt", "new");
    struct stat st {};
    ASSERT_EQ(::stat("mem3.txt", &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
}

TEST_F(FileIo, ReadOnlyFileIsRefusedEvenForRoot) {
    writeFile("x", "old");
    ASSERT_EQ(::chmod("x", 0444), 0);
    EXPECT_EQ(errorOf([] { vimtally::replaceFileContents("X", "new"); }), "Cannot create file X");
    EXPECT_EQ(readFile("x"), "old");
    EXPECT_EQ(modeOf("x"), 0444u);
    EXPECT_EQ(entries(), Names{"x"});
}

// A folder that takes no new files (no write bit, which root is held to as well): an existing
// writable file is written in place, cut or grown to the new length; a new one cannot be made.
TEST_F(FileIo, FolderTakingNoNewFilesGetsExistingFilesWrittenInPlace) {
    writeFile("x", "old text");
    writeFile("r", "read-only");
    ASSERT_EQ(::chmod("r", 0444), 0);
    const ino_t before = inodeOf("x");
    ASSERT_EQ(::chmod(".", 0555), 0);
    const std::string shorter = errorOf([] { vimtally::replaceFileContents("x", "new"); });
    const std::string unchanged = readFile("x");
    const std::string longer =
        errorOf([] { vimtally::replaceFileContents("X", "a longer new text"); });
    EXPECT_EQ(errorOf([] { vimtally::replaceFileContents("y", "new"); }), "Cannot create file y");
    EXPECT_EQ(errorOf([] { vimtally::replaceFileContents("r", "new"); }), "Cannot create file r");
    ASSERT_EQ(::chmod(".", 0755), 0);
    EXPECT_EQ(shorter, "");
    EXPECT_EQ(unchanged, "new");
    EXPECT_EQ(longer, "");
    EXPECT_EQ(readFile("x"), "a longer new text");
    EXPECT_EQ(inodeOf("x"), before);
    EXPECT_EQ(readFile("r"), "read-only");
    EXPECT_EQ(entries(), (Names{"r", "x"}));
}

// The real cases, which root does not meet: a sticky folder, where another user's file may be
// written but not renamed over, and a folder of another owner holding the user's own file.
TEST_F(FileIo, FoldersRefusingTheNewFileToTheUserGetItWrittenInPlace) {
    REQUIRE_CAPABILITY(canBecomeNobody(), "running a part as the user nobody");
    struct Case {
        const char* name;
        mode_t folderMode;
        bool nobodyOwnsFile;
    };
    for (const Case& c :
         {Case{"sticky folder", 01777, false}, Case{"folder of another owner", 0755, true}}) {
        SCOPED_TRACE(c.name);
        writeFile("mem1.txt", "old text");
        ASSERT_EQ(::chmod("mem1.txt", 0666), 0);
        if (c.nobodyOwnsFile) {
            ASSERT_EQ(::chown("mem1.txt", nobodyUid(), static_cast<gid_t>(-1)), 0);
        }
        ASSERT_EQ(::chmod(".", c.folderMode), 0);
        const ino_t before = inodeOf("mem1.txt");
        const int code = runAsNobody([] {
            return errorOf([] { vimtally::replaceFileContents("mem1.txt", "new"); }).empty() ? 0
                                                                                             : 1;
        });
        ASSERT_EQ(::chmod(".", 0755), 0);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(readFile("mem1.txt"), "new");
        EXPECT_EQ(inodeOf("mem1.txt"), before);
        EXPECT_EQ(entries(), Names{"mem1.txt"});
        ASSERT_EQ(::unlink("mem1.txt"), 0);
    }
}

TEST_F(FileIo, ADirectoryInTheWayIsRefused) {
    ASSERT_TRUE(std::filesystem::create_directory("mem1.txt"));
    EXPECT_EQ(errorOf([] { vimtally::replaceFileContents("MEM1.TXT", "new"); }),
              "Cannot create file MEM1.TXT");
    EXPECT_TRUE(std::filesystem::is_directory("mem1.txt"));
    EXPECT_EQ(entries(), Names{"mem1.txt"});
}

TEST_F(FileIo, LinkedFileIsReplacedWhereItPoints) {
    ASSERT_TRUE(std::filesystem::create_directory("store"));
    writeFile("store/data.txt", "old");
    std::filesystem::create_symlink("store/data.txt", "mem1.txt");
    vimtally::replaceFileContents("mem1.txt", "new");
    EXPECT_TRUE(std::filesystem::is_symlink("mem1.txt"));
    EXPECT_EQ(readFile("store/data.txt"), "new");
    EXPECT_EQ(entries(), (Names{"mem1.txt", "store"}));
}

// Through a temporary file and in place alike (a folder without write bits): the in-place write
// reserves its space first and refuses before it touches the file.
TEST_F(FileIo, FullDiskKeepsTheOldFileAndLeavesNoTemporary) {
    for (const mode_t folderMode : {0755, 0555}) {
        SCOPED_TRACE(folderMode == 0755 ? "temporary file" : "in place");
        const std::string old = "old text\r\n";
        writeFile("Hfood.txt", old);
        ASSERT_EQ(::chmod(".", folderMode), 0);
        // The child's file-size limit makes every write past 16 bytes fail with EFBIG.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{16, 16};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const std::string message =
                errorOf([] { vimtally::replaceFileContents("hfood.txt", std::string(4096, 'x')); });
            ::_exit(message == "Stream write error (hfood.txt)" ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(::chmod(".", 0755), 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "the write did not fail with \"Stream write error (hfood.txt)\"";
        EXPECT_EQ(readFile("Hfood.txt"), old);
        EXPECT_EQ(entries(), Names{"Hfood.txt"});
    }
}

// A real full disk: a small tmpfs filled up. Writing the file in place would have put the first
// page of the new text over the old before the disk refused the rest.
TEST_F(FileIo, InPlaceWriteOnAFullDiskLeavesTheFileUntouched) {
    ASSERT_TRUE(std::filesystem::create_directory("disk"));
    const ScopedTmpfs disk("disk", "size=64k");
    REQUIRE_CAPABILITY(disk.mounted(), "mounting a tmpfs (root)");
    const std::string old(5000, 'o');
    writeFile("disk/mem1.txt", old);
    {
        std::ofstream filler("disk/filler", std::ios::binary);
        const std::string block(4096, 'f');
        for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i) {
        }
    }
    ASSERT_EQ(::chmod("disk", 0555), 0);
    const std::string message =
        errorOf([] { vimtally::replaceFileContents("disk/mem1.txt", std::string(40000, 'n')); });
    EXPECT_EQ(message, "Stream write error (disk/mem1.txt)");
    const std::string after = readFile("disk/mem1.txt");
    EXPECT_TRUE(after == old) << "the file holds " << after.size() << " bytes";
}

// Old names of temporary files (".<name>.XXXXXX") are names users give their own copies too.
TEST_F(FileIo, OnlyTheProgramsOwnLeftoverTemporaryFilesAreRemoved) {
    const Names users{".mem1.txt.backup",
                      ".TOT.CFG.before",
                      ".indsave.txt.sunday",
                      ".mem1.txt.AbC123",
                      ".mem1.txt.vimtally-tmp-AbC1",
                      ".mem1.txt.vimtally-tmp-AbC1234",
                      ".mem2.txt.vimtally-tmp-Ab3dE9"};
    for (const std::string& name : users)
        writeFile(name, "mine");
    writeFile(".MEM1.TXT.vimtally-tmp-Ab3dE9", "left by a killed save");
    ASSERT_TRUE(std::filesystem::create_directory(".tot.cfg.vimtally-tmp-Ab3dE9"));
    writeFile("mem1.txt", "old");
    vimtally::replaceFileContents("mem1.txt", "new");
    vimtally::replaceFileContents("tot.cfg", "1");
    Names expected = users;
    expected.insert({"mem1.txt", "tot.cfg", ".tot.cfg.vimtally-tmp-Ab3dE9"});
    EXPECT_EQ(entries(), expected);
}

// A FIFO with no writer blocks an ordinary open for ever and /dev/zero never ends, so each read
// runs in a child that an alarm stops should it hang.
TEST_F(FileIo, AnythingButARegularFileIsRefusedAndLeftAlone) {
    ASSERT_EQ(::mkfifo("mem1.txt", 0644), 0);
    std::filesystem::create_symlink("/dev/zero", "mem2.txt");
    ASSERT_TRUE(std::filesystem::create_directory("mem3.txt"));
    for (const std::string name : {"mem1.txt", "mem2.txt", "mem3.txt"}) {
        SCOPED_TRACE(name);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(10);
            const bool refused = errorOf([&] { vimtally::readDataLines(name).text; }) ==
                                     "Cannot open file " + name &&
                                 errorOf([&] { vimtally::replaceFileContents(name, "x"); }) ==
                                     "Cannot create file " + name;
            ::_exit(refused ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFSIGNALED(status) ? "it hung" : "not refused with the messages");
    }
    EXPECT_EQ(std::filesystem::status("mem1.txt").type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(std::filesystem::read_symlink("mem2.txt"), "/dev/zero");
    EXPECT_TRUE(std::filesystem::is_directory("mem3.txt"));
}

TEST_F(FileIo, FilesPastTheBoundsFailAtOnceAndAreLeftUntouched) {
    // The bounds written out, not taken from the constants they check.
    constexpr off_t bytes = 32 * 1024 * 1024; // 32 MiB
    constexpr std::size_t lines = 1'048'576;
    // Sparse: the size alone refuses it, before anything is read.
    writeFile("mem1.txt", "");
    ASSERT_EQ(::truncate("mem1.txt", bytes + 1), 0);
    EXPECT_EQ(errorOf([] { vimtally::readDataLines("mem1.txt"); }),
              "File mem1.txt is too large (over 32 MiB)");
    ASSERT_EQ(::truncate("mem1.txt", bytes), 0);
    EXPECT_EQ(vimtally::readDataFile("mem1.txt").bytes.size(), static_cast<std::size_t>(bytes));

    writeFile("mem2.txt", std::string(lines + 1, '\n'));
    EXPECT_EQ(errorOf([] { vimtally::readDataLines("MEM2.TXT"); }),
              "File MEM2.TXT has too many lines (over 1048576)");
    writeFile("mem2.txt", std::string(lines - 1, '\n') + "last");
    EXPECT_EQ(vimtally::readDataLines("mem2.txt").text.lines.size(), lines);
}

} // namespace
