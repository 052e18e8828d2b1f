#include "storage/in_place_write.h"

#include "record/error.h"
#include "record/messages.h"
#include "storage/backup_folder.h"
#include "storage/data_limits.h"
#include "storage/file_descriptor.h"
#include "storage/in_place_journal.h"
#include "storage/regular_file.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/resource.h>

namespace vimtally {

namespace {

bool withinFileSizeLimit(off_t size) {
    rlimit limit{};
    return ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
           static_cast<rlim_t>(size) <= limit.rlim_cur;
}

// Makes sure that writing size bytes from the start cannot fail for want of space.
bool reserveSpace(int fd, off_t size, off_t oldSize) {
    if (!withinFileSizeLimit(size))
        return false;
    if (size == 0)
        return true;
    // KEEP_SIZE allocates the blocks without changing the file's length or content.
    int error = 0;
    for (;;) {
        if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0)
            return true;
        error = errno;
        // A disk that fills up first takes back the room the program's own backups hold.
        if (error != ENOSPC || !makeRoomForSave(fd, static_cast<std::uint64_t>(size)))
            break;
    }
    if (error != EOPNOTSUPP && error != ENOSYS)
        return false;
    if (size <= oldSize)
        return true; // nothing to reserve beyond the blocks the file holds
    // Without fallocate (some network file systems) the C library reserves by extending the file
    // with zero bytes, which a reader takes as the end of the text; undone when it fails.
    if (const int failed = ::posix_fallocate(fd, 0, size); failed != 0) {
        const int cut = ::ftruncate(fd, oldSize);
        (void)cut;
        errno = failed;
        return false;
    }
    return true;
}

bool writeAllAt(int fd, std::string_view bytes) {
    off_t offset = 0;
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return true;
}

} // namespace

bool writeWholeInPlace(int fd, std::string_view bytes) {
    return writeAllAt(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
           ::fsync(fd) == 0;
}

void writeInPlace(const std::string& path, std::string_view entry, const struct stat& target,
                  std::string_view bytes, std::string_view name) {
    const auto streamError = [name] { return Error(messages::streamWriteError(name)); };

    // Most files are written back as they were read: then nothing is put at risk. The old text
    // also goes into the journal, by which the next start tells the write's own leftovers from a
    // later edit.
    const RegularFileBytes current = readRegularFile(path, maxDataFileBytes);
    const bool readCurrent = current.failure == ReadFailure::None &&
                             current.status.st_ino == target.st_ino &&
                             current.status.st_dev == target.st_dev;
    if (readCurrent && current.bytes == bytes)
        return;

    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st;
    if (!readCurrent || !file.valid() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_dev != target.st_dev || st.st_ino != target.st_ino)
        throw Error(messages::cannotCreateFile(name));
    if (st.st_nlink > 1)
        separateBackupLinks(st);

    const auto size = static_cast<off_t>(bytes.size());
    if (!reserveSpace(file.get(), size, st.st_size))
        throw streamError();
    // From here a kill leaves the file half written: the journal keeps the whole text for the
    // next start. Should the write fail, the journal stays too, and the next start completes it.
    InPlaceJournal journal(entry, st, current.bytes, bytes, name);
    if (!writeWholeInPlace(file.get(), bytes) || !file.close())
        throw streamError();
    journal.finish();
}

} // namespace vimtally
