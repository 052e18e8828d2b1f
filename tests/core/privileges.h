#pragma once

#include <cstdlib>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <string_view>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// CI runs as root with every capability a test needs (xattrs, ACLs, other users): there a missing
// one fails the test, elsewhere it is skipped.
inline bool inCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

#define REQUIRE_CAPABILITY(available, what)                                                        \
    do {                                                                                           \
        if (!(available)) {                                                                        \
            if (inCi())                                                                            \
                FAIL() << (what) << " is needed here in CI";                                       \
            GTEST_SKIP() << (what) << " is not available";                                         \
        }                                                                                          \
    } while (0)

// Root ignores permissions and sticky folders, so tests of those run a part as the user nobody,
// in a child process: call returns the child's exit code (0 for success). -1 when the child could
// not become nobody or ended by a signal.
inline bool canBecomeNobody() {
    return ::geteuid() == 0 && ::getpwnam("nobody") != nullptr;
}

template <typename Call> int runAsNobody(Call call) {
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr)
        return -1;
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
            ::setresuid(uid, uid, uid) != 0)
            ::_exit(98);
        ::_exit(call());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status) == 98 ? -1 : WEXITSTATUS(status);
}

inline uid_t nobodyUid() {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}

// A small tmpfs mounted on an existing folder (root only) for as long as the object lives: a disk
// that fills up, or a second file system to link across.
class ScopedTmpfs {
public:
    ScopedTmpfs(std::string folder, const char* options)
        : folder_(std::move(folder)),
          mounted_(::mount("vimtally-test", folder_.c_str(), "tmpfs", 0, options) == 0) {}
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;
    ~ScopedTmpfs() {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

private:
    std::string folder_;
    bool mounted_;
};
