#include "privileges.h"
#include "storage/backup_folder.h"
#include "storage/file_names.h"
#include "storage/folder_lock.h"
#include "temp_dir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using vimtally::FolderLock;
using Names = std::set<std::string>;

using FolderLocks = TempDirTest;

TEST_F(FolderLocks, OneCopyAtATimeAndAKilledOneBlocksNothing) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const FolderLock lock = FolderLock::tryAcquire(".");
        const char state = lock.state() == FolderLock::State::Held ? 'H' : 'x';
        if (::write(ready[1], &state, 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char state = 0;
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    EXPECT_EQ(state, 'H');
    EXPECT_EQ(FolderLock::tryAcquire(".").state(), FolderLock::State::Busy);

    ::kill(first, SIGKILL);
    ASSERT_EQ(::waitpid(first, nullptr, 0), first);
    EXPECT_EQ(FolderLock::tryAcquire(".").state(), FolderLock::State::Held);
    // The lock file stays, and is not one of the data files.
    EXPECT_EQ(entries(), Names{".vimtally.lock"});
    for (const std::string_view name : vimtally::dataFileNamesRead)
        EXPECT_EQ(vimtally::findFileName(name), std::nullopt) << name;
}

// Like every file the program makes, whatever the umask.
TEST_F(FolderLocks, TheLockFileIsTheUsersAlone) {
    const mode_t umask = ::umask(022);
    const FolderLock held = FolderLock::tryAcquire(".");
    ::umask(umask);
    EXPECT_EQ(held.state(), FolderLock::State::Held);
    struct stat st {};
    ASSERT_EQ(::stat(".vimtally.lock", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FolderLocks, HeldUntilTheObjectGoes) {
    {
        const FolderLock held = FolderLock::tryAcquire(".");
        EXPECT_EQ(held.state(), FolderLock::State::Held);
        EXPECT_TRUE(FolderLock::tryAcquire(".").busy());
    }
    EXPECT_EQ(FolderLock::tryAcquire(".").state(), FolderLock::State::Held);
}

// A folder that takes no new files: the folder itself is locked.
TEST_F(FolderLocks, AFolderWithoutALockFileIsLockedItself) {
    REQUIRE_CAPABILITY(canBecomeNobody(), "running a part as the user nobody");
    ASSERT_EQ(::chmod(".", 0755), 0);
    const int code = runAsNobody([] {
        const FolderLock first = FolderLock::tryAcquire(".");
        const FolderLock second = FolderLock::tryAcquire(".");
        return first.state() == FolderLock::State::Held && second.busy() ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(entries(), Names{});
}

TEST_F(FolderLocks, ALockFileThatIsALinkIsNotFollowed) {
    std::filesystem::create_symlink("elsewhere", ".vimtally.lock");
    const FolderLock lock = FolderLock::tryAcquire(".");
    EXPECT_EQ(lock.state(), FolderLock::State::Held);
    EXPECT_TRUE(FolderLock::tryAcquire(".").busy());
    EXPECT_EQ(entries(), Names{".vimtally.lock"});
}

// A data folder kept on several machines by a sync tool brings another machine's lock file: other
// content, read-only, or put in place of this machine's (a new file renamed over it) while a copy
// runs. The lock is the kernel's, on this machine: such a file never keeps a start from running,
// and a second start still finds the copy that holds the folder.
TEST_F(FolderLocks, ALockFileFromAnotherMachineChangesNothing) {
    writeFile(".vimtally.lock", "held on laptop-3f2a9c1b\n");
    ASSERT_EQ(::chmod(".vimtally.lock", 0444), 0);
    {
        const FolderLock held = FolderLock::tryAcquire(".");
        EXPECT_EQ(held.state(), FolderLock::State::Held);
        EXPECT_EQ(readFile(".vimtally.lock"), "held on laptop-3f2a9c1b\n");

        writeFile(".incoming", "held on desktop-0c1d2e3f\n");
        ASSERT_EQ(::rename(".incoming", ".vimtally.lock"), 0);
        EXPECT_TRUE(FolderLock::tryAcquire(".").busy());
    }
    EXPECT_EQ(FolderLock::tryAcquire(".").state(), FolderLock::State::Held);
    EXPECT_EQ(entries(), Names{".vimtally.lock"});
}

} // namespace
