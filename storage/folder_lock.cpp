#include "storage/folder_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace vimtally {

namespace {

enum class Outcome { Taken, Busy, Unsupported };

Outcome lockExclusively(const FileDescriptor& fd) {
    if (!fd.valid())
        return Outcome::Unsupported;
    for (;;) {
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            return Outcome::Taken;
        if (errno == EINTR)
            continue;
        return errno == EWOULDBLOCK ? Outcome::Busy : Outcome::Unsupported;
    }
}

// The lock file, made when missing. A lock file made by another user may be read-only to this
// one, which flock does not mind. Never a symbolic link, a FIFO or a device: those are not ours.
FileDescriptor openLockFile(const std::string& folder) {
    const std::string path = folder + "/" + std::string(lockFileName);
    constexpr int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    // Readable by the user alone, like every file the program makes.
    FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | flags, 0600));
    if (!fd.valid() && errno == EACCES)
        fd = FileDescriptor(::open(path.c_str(), O_RDONLY | flags));
    struct stat st;
    if (fd.valid() && (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)))
        return {};
    return fd;
}

} // namespace

FolderLock FolderLock::tryAcquire(const std::string& folder) {
    FolderLock lock;
    lock.file_ = openLockFile(folder);
    lock.folder_ = FileDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const Outcome onFile = lockExclusively(lock.file_);
    const Outcome onFolder = lockExclusively(lock.folder_);
    if (onFile == Outcome::Busy || onFolder == Outcome::Busy) {
        // Whatever was taken goes with the descriptors when the lock object goes.
        lock.file_ = {};
        lock.folder_ = {};
        lock.state_ = State::Busy;
    } else if (onFile == Outcome::Taken || onFolder == Outcome::Taken) {
        lock.state_ = State::Held;
    } else {
        lock.state_ = State::Unlocked;
    }
    return lock;
}

} // namespace vimtally
