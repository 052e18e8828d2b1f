/*
 * Reads a bounded regular file into memory in three steps: a look by path, an open checked against
 * that look, and a read loop that ends at end of file or past the bound. Failures come back in the
 * result, not as exceptions.
 */
#include "storage/regular_file.h"

#include "storage/file_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>

namespace vimtally {

RegularFileBytes readRegularFile(const std::string& path, std::size_t maxBytes) {
    RegularFileBytes result;
    // A failed result carries no partly read bytes.
    const auto fail = [&result](ReadFailure failure) {
        result.failure = failure;
        result.bytes.clear();
        return std::move(result);
    };

    struct stat looked;
    if (::stat(path.c_str(), &looked) != 0 || !S_ISREG(looked.st_mode))
        return fail(ReadFailure::CannotOpen);
    if (static_cast<std::size_t>(looked.st_size) > maxBytes)
        return fail(ReadFailure::TooLarge);
    // O_NONBLOCK: should a FIFO take the file's place after the look, the open does not wait.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // Device and inode together identify a file, so a different pair means the path now leads
    // elsewhere.
    if (!file.valid() || ::fstat(file.get(), &result.status) != 0 ||
        !S_ISREG(result.status.st_mode) || result.status.st_dev != looked.st_dev ||
        result.status.st_ino != looked.st_ino)
        return fail(ReadFailure::CannotOpen);

    // One spare byte beyond the size shows a file that grew since fstat.
    std::string& bytes = result.bytes;
    bytes.resize(std::min(static_cast<std::size_t>(result.status.st_size), maxBytes) + 1);
    std::size_t used = 0;
    for (;;) {
        // A read into no room returns 0, which would pass for the end of the file, so a full
        // buffer grows first. Its limit is maxBytes + 1: filling that last byte proves the file
        // too large.
        if (used == bytes.size()) {
            if (used > maxBytes)
                return fail(ReadFailure::TooLarge);
            bytes.resize(std::min(maxBytes + 1, used * 2 + 65536));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + used, bytes.size() - used);
        // A signal that interrupts the read is no failure; the same read is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(ReadFailure::CannotOpen);
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    if (used > maxBytes)
        return fail(ReadFailure::TooLarge);
    bytes.resize(used);
    return result;
}

} // namespace vimtally
