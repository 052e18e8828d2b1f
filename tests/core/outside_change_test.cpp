/*
 * Plays another program that alters a data file after it was read, and checks how the change is
 * told, kept and described. The tests read the file first and hold on to its origin, then alter
 * the file on disk, and then compare the two; an origin read after the change would hide it. Where
 * a save follows, it comes after the check, because the save puts the program's own contents in
 * place of the outside version.
 */
#include "privileges.h"
#include "storage/file_io.h"
#include "storage/outside_change.h"
#include "temp_dir.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace std::chrono;
using vimtally::FileChange;

// A fixed time makes the kept version's name predictable: the day gives the folder 2024-05-05 and
// 21:07:03 gives the ending 210703.
const local_seconds sundayEvening = local_days{2024y / May / 5} + 21h + 7min + 3s;

struct ChangeCase {
    const char* name;
    std::function<void()> change; // done to "mem1.txt" (holding "Oats\r\nRye\r\n") while running
    FileChange expected;
};

// GoogleTest finds this by its argument's type and shows the case's name instead of the raw bytes
// of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

// Truncates and rewrites an existing file in place, so it stays the same file with other bytes.
// Binary mode and the stream's closing at the end of the function put exactly these bytes on disk
// before the check.
void writeBytes(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// As a sync tool or an editor saves: a new file renamed over the old.
void renameIn(const std::string& bytes) {
    // Written under another name first, so that the rename brings in a different file and not new
    // bytes in the old one.
    writeBytes(".incoming", bytes);
    std::filesystem::rename(".incoming", "mem1.txt");
}

class ChangesSinceStartUp : public TempDirTest, public ::testing::WithParamInterface<ChangeCase> {};

// The origin has to be taken between writing the file and changing it.
TEST_P(ChangesSinceStartUp, AreToldByContent) {
    writeFile("mem1.txt", "Oats\r\nRye\r\n");
    const vimtally::FileOrigin origin = vimtally::readDataFile("mem1.txt").origin;
    GetParam().change();
    EXPECT_EQ(vimtally::changeSince(origin, "mem1.txt"), GetParam().expected);
}

// A new file with the old bytes counts as unchanged; Replaced needs other contents or something
// that is no regular file. After the rename to MEM1.TXT the check still asks for "mem1.txt" and
// must find it whatever the case. The names become parts of the test names, so they have to be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangesSinceStartUp,
    ::testing::Values(
        ChangeCase{"Untouched", [] {}, FileChange::Unchanged},
        ChangeCase{"SameBytesInANewFile", [] { renameIn("Oats\r\nRye\r\n"); },
                   FileChange::Unchanged},
        ChangeCase{"RenamedToOtherCase", [] { std::filesystem::rename("mem1.txt", "MEM1.TXT"); },
                   FileChange::Unchanged},
        // A restore keeps the size and the modification time.
        ChangeCase{"WrittenOverWithSizeAndTimeKept",
                   [] {
                       // Taken before the write, which would otherwise have set a new modification
                       // time already.
                       struct stat st {};
                       ::stat("mem1.txt", &st);
                       // "Rey" for "Rye" keeps the length at 11 bytes, so the size cannot give the
                       // change away.
                       writeBytes("mem1.txt", "Oats\r\nRey\r\n");
                       // utimensat expects the access time first, then the modification time.
                       const timespec times[2] = {st.st_atim, st.st_mtim};
                       ::utimensat(AT_FDCWD, "mem1.txt", times, 0);
                   },
                   FileChange::ContentChanged},
        ChangeCase{"Grown", [] { writeBytes("mem1.txt", "Oats\r\nRye\r\nSpelt\r\n"); },
                   FileChange::ContentChanged},
        ChangeCase{"ReplacedByRename", [] { renameIn("Barley\r\n"); }, FileChange::Replaced},
        ChangeCase{"Removed", [] { std::filesystem::remove("mem1.txt"); }, FileChange::Gone},
        ChangeCase{"FifoInItsPlace",
                   [] {
                       // Opening a FIFO for reading normally waits for a writer, and none comes
                       // here, so a check that simply opened the name would hang.
                       std::filesystem::remove("mem1.txt");
                       ::mkfifo("mem1.txt", 0644);
                   },
                   FileChange::Replaced}),
    [](const auto& info) { return std::string(info.param.name); });

using OutsideChanges = TempDirTest;

TEST_F(OutsideChanges, OutsideVersionIsKeptBesideTheBackupsAndSurvivesTheSave) {
    writeFile("mem1.txt", "Oats\r\n");
    const vimtally::FileOrigin origin = vimtally::readDataFile("mem1.txt").origin;
    EXPECT_EQ(vimtally::checkOutsideChange(origin, "mem1.txt", sundayEvening), std::nullopt);

    writeFile("mem1.txt", "Oats\r\nRye\r\n");
    const auto change = vimtally::checkOutsideChange(origin, "mem1.txt", sundayEvening);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->fileName, "mem1.txt");
    EXPECT_EQ(change->change, FileChange::ContentChanged);
    const std::string kept = machineBackups() + "/2024-05-05/mem1.txt.changed-outside-210703";
    EXPECT_EQ(change->keptAs, kept);
    EXPECT_EQ(change->problem, "");
    EXPECT_EQ(vimtally::describe(*change),
              "mem1.txt was changed by another program while Vimtally was open; that version is "
              "kept as " +
                  kept);
    // If the kept version were a hard link and the save wrote into the same file, the kept bytes
    // would change too. Reading them back afterwards shows that they did not.
    vimtally::replaceFileContents("mem1.txt", "Oats\r\n", origin);
    EXPECT_EQ(readFile(change->keptAs), "Oats\r\nRye\r\n");

    // A second outside version within the same second does not take the first one's place.
    const vimtally::FileOrigin second = vimtally::readDataFile("mem1.txt").origin;
    writeFile("mem1.txt", "Barley\r\n");
    // The same time is passed again, so the name made from it is already taken and "-2" is added.
    const auto again = vimtally::checkOutsideChange(second, "mem1.txt", sundayEvening);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->keptAs, change->keptAs + "-2");
    EXPECT_EQ(readFile(change->keptAs), "Oats\r\nRye\r\n");
    EXPECT_EQ(readFile(again->keptAs), "Barley\r\n");
}

// With the file removed there are no bytes to keep: the change is still reported, but without a
// kept name, and not even the backups folder is made.
TEST_F(OutsideChanges, AFileThatIsGoneHasNothingToKeep) {
    writeFile("cfig.vtz", "000150\r\n");
    const vimtally::FileOrigin origin = vimtally::readDataFile("cfig.vtz").origin;
    std::filesystem::remove("cfig.vtz");
    const auto change = vimtally::checkOutsideChange(origin, "cfig.vtz", sundayEvening);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->change, FileChange::Gone);
    EXPECT_EQ(change->keptAs, "");
    EXPECT_EQ(vimtally::describe(*change),
              "cfig.vtz was removed by another program while Vimtally was open; it is written "
              "again");
    EXPECT_FALSE(std::filesystem::exists("vimtally-backups"));
}

// A data file linked to another file system cannot be hard-linked into the backups: it is copied.
TEST_F(OutsideChanges, IsCopiedWhereItCannotBeLinked) {
    ASSERT_TRUE(std::filesystem::create_directory("other"));
    // Unmounted by its destructor, so the object has to live until the last check has read from
    // the folder.
    const ScopedTmpfs other("other", "size=1m");
    REQUIRE_CAPABILITY(other.mounted(), "mounting a tmpfs (root)");
    writeFile("other/items.txt", "Oats\r\n");
    // The data file's name is in the test's folder but its bytes are on the tmpfs, and a hard link
    // cannot cross file systems.
    std::filesystem::create_symlink("other/items.txt", "mem2.txt");
    const vimtally::FileOrigin origin = vimtally::readDataFile("mem2.txt").origin;
    writeFile("other/items.txt", "Rye\r\n");
    const auto change = vimtally::checkOutsideChange(origin, "mem2.txt", sundayEvening);
    // The save has to go through the link: the target gets the new contents and mem2.txt stays a
    // link.
    vimtally::replaceFileContents("mem2.txt", "Oats\r\n", origin);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->problem, "");
    EXPECT_EQ(readFile(change->keptAs), "Rye\r\n");
    EXPECT_EQ(readFile("other/items.txt"), "Oats\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink("mem2.txt"));
}

} // namespace
