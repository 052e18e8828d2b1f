/*
 * Tells whether a data file still holds what was read from it and, if not, keeps its present
 * content in the day's backup folder. changeSince classifies the change by size, fingerprint and
 * file identity. checkOutsideChange acts on that answer, putting the file under a free name by
 * hard link or copy, and describe words the result for the user. Nothing here writes to the data
 * file itself.
 */
#include "storage/outside_change.h"

#include "record/error.h"
#include "record/messages.h"
#include "storage/backup_folder.h"
#include "storage/file_descriptor.h"
#include "storage/file_names.h"
#include "storage/regular_file.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vimtally {

namespace {

// Subtracting the start of the day leaves the time since midnight, so 09:05:07 gives "090507".
std::string timeText(std::chrono::local_seconds now) {
    const std::chrono::hh_mm_ss time(now - std::chrono::floor<std::chrono::days>(now));
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02d", static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

// lstat does not follow links, so a dangling link also counts as a taken name.
bool entryExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// "<name>.changed-outside-HHMMSS", or with "-2", "-3"... when that is taken.
std::string freeKeptName(const std::string& folder, const std::string& fileName,
                         std::chrono::local_seconds now) {
    const std::string base = folder + "/" + fileName + ".changed-outside-" + timeText(now);
    std::string path = base;
    for (int n = 2; entryExists(path); ++n)
        path = base + "-" + std::to_string(n);
    return path;
}

} // namespace

FileChange changeSince(const FileOrigin& readFrom, std::string_view name) {
    const std::string target = nameToReplace(name, readFrom);
    struct stat st;
    if (::stat(target.c_str(), &st) != 0)
        return FileChange::Gone;
    if (!S_ISREG(st.st_mode))
        return FileChange::Replaced;
    // A different size proves a change without reading the file. With equal sizes the content
    // decides, not the times or inode: a file replaced by one with the same bytes is still
    // Unchanged.
    if (static_cast<std::uint64_t>(st.st_size) == readFrom.size) {
        const RegularFileBytes now = readRegularFile(target, readFrom.size);
        // A file that cannot be read (no descriptor left, say) tells nothing of a change.
        if (now.failure == ReadFailure::CannotOpen && S_ISREG(st.st_mode))
            throw Error(messages::cannotOpenFile(name));
        if (now.failure == ReadFailure::None && now.bytes.size() == readFrom.size &&
            contentFingerprint(now.bytes) == readFrom.fingerprint)
            return FileChange::Unchanged;
    }
    // An inode number is unique only within its device, so both must match. An edit written in
    // place keeps them and gives ContentChanged; one renamed over the file brings a new inode and
    // gives Replaced.
    const bool sameFile =
        target == readFrom.name && st.st_dev == readFrom.device && st.st_ino == readFrom.inode;
    return sameFile ? FileChange::ContentChanged : FileChange::Replaced;
}

std::optional<OutsideChange> checkOutsideChange(const FileOrigin& readFrom, std::string_view name,
                                                std::chrono::local_seconds now) {
    const FileChange change = changeSince(readFrom, name);
    if (change == FileChange::Unchanged)
        return std::nullopt;
    OutsideChange result{nameToReplace(name, readFrom), change, {}, {}};
    if (change == FileChange::Gone)
        return result;
    if (!mayFollow(result.fileName)) {
        result.problem = messages::linkNotFollowed(result.fileName);
        return result;
    }
    struct stat st;
    if (::stat(result.fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        result.problem = result.fileName + " is not a regular file";
        return result;
    }

    const auto folder = dayBackupFolder(std::chrono::floor<std::chrono::days>(now), result.problem);
    if (!folder)
        return result;
    const std::string kept = freeKeptName(*folder, result.fileName, now);
    // A file with other names could change through one of them: it is copied, not linked.
    const bool linked = st.st_nlink == 1 && ::linkat(AT_FDCWD, result.fileName.c_str(), AT_FDCWD,
                                                     kept.c_str(), AT_SYMLINK_FOLLOW) == 0;
    // Linking fails across file systems, for one, and the copy is then tried. A link shares the
    // file's inode, which is why writeInPlace calls separateBackupLinks before it overwrites a
    // file with several links.
    if (!linked && !copyFileTo(result.fileName, kept)) {
        result.problem = "Cannot keep a copy of " + result.fileName + " in " + *folder;
        return result;
    }
    // Syncing the folder makes the new name last through a crash; a failure here is ignored.
    const FileDescriptor dir(::open(folder->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
    result.keptAs = kept;
    return result;
}

// Gone is tested first because it too leaves keptAs empty.
std::string describe(const OutsideChange& change) {
    if (change.change == FileChange::Gone)
        return messages::removedOutside(change.fileName);
    if (change.keptAs.empty())
        return messages::changedOutsideNotKept(change.fileName, change.problem);
    return messages::changedOutsideKept(change.fileName, change.keptAs);
}

} // namespace vimtally
