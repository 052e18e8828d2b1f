#include "error_of.h"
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
    const vimtally::TextLines text = vimtally::readTextLines("mem1.txt");
    EXPECT_EQ(text.lines, (std::vector<std::string>{"Oats", "bread", "", "last"}));
    EXPECT_FALSE(text.endsWithBreak);
}

TEST_F(FileIo, ReadsAnEmptyFileAsNoLines) {
    writeFile("cfig.vtz", "");
    EXPECT_EQ(vimtally::readTextLines("cfig.vtz"), vimtally::TextLines{});
}

TEST_F(FileIo, ADirectoryCannotBeOpened) {
    ASSERT_TRUE(std::filesystem::create_directory("mem2.txt"));
    EXPECT_EQ(errorOf([] { vimtally::readFileBytes("mem2.txt"); }), "Cannot open file mem2.txt");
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

TEST_F(FileIo, NewFileFollowsTheUmask) {
    const mode_t previous = ::umask(027);
    vimtally::replaceFileContents("mem3.txt", "new");
    ::umask(previous);
    EXPECT_EQ(modeOf("mem3.txt"), 0640u);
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

TEST_F(FileIo, ReadOnlyDirectoryIsRefused) {
    writeFile("x", "old");
    ASSERT_EQ(::chmod(".", 0555), 0);
    EXPECT_EQ(errorOf([] { vimtally::replaceFileContents("x", "new"); }), "Cannot create file x");
    EXPECT_EQ(errorOf([] { vimtally::replaceFileContents("y", "new"); }), "Cannot create file y");
    ASSERT_EQ(::chmod(".", 0755), 0);
    EXPECT_EQ(readFile("x"), "old");
    EXPECT_EQ(entries(), Names{"x"});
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

TEST_F(FileIo, FullDiskKeepsTheOldFileAndLeavesNoTemporary) {
    const std::string old = "old text\r\n";
    writeFile("Hfood.txt", old);
    // The child's file-size limit makes every write past 16 bytes fail with EFBIG.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string message =
            errorOf([] { vimtally::replaceFileContents("hfood.txt", std::string(4096, 'x')); });
        ::_exit(message == "Stream write error" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail with \"Stream write error\"";
    EXPECT_EQ(readFile("Hfood.txt"), old);
    EXPECT_EQ(entries(), Names{"Hfood.txt"});
}

} // namespace
