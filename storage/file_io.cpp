#include "storage/file_io.h"

#include "record/error.h"
#include "record/messages.h"
#include "storage/backup_folder.h"
#include "storage/data_limits.h"
#include "storage/file_attributes.h"
#include "storage/file_names.h"
#include "storage/in_place_write.h"
#include "storage/regular_file.h"
#include "storage/temporary_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vimtally {

namespace {

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Root may write anything, so the mode bits are looked at as well: a file or directory with no
// write bit at all is read-only to everyone.
bool hasWriteBit(mode_t mode) {
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// Errors by which a folder refuses a new file, or a rename over the old one, to this user (a
// folder of another owner, a sticky folder), while the file itself may still be written.
bool refusedByFolder(int error) {
    return error == EACCES || error == EPERM;
}

void syncDirectory(const std::string& directory, std::string_view name) {
    const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    // Some file systems cannot sync a directory at all (EINVAL); that is not a failed write.
    const bool failed = ::fsync(dir) != 0 && errno != EINVAL;
    ::close(dir);
    if (failed)
        throw Error(messages::streamWriteError(name));
}

} // namespace

DataFileBytes readDataFile(std::string_view name) {
    const auto actual = findFileName(name);
    if (!actual)
        throw Error(messages::cannotOpenFile(name));
    if (!mayFollow(*actual))
        throw Error(messages::linkNotFollowed(*actual));
    RegularFileBytes file = readRegularFile(*actual, maxDataFileBytes);
    switch (file.failure) {
    case ReadFailure::None:
        break;
    case ReadFailure::TooLarge:
        throw Error(messages::fileTooLarge(name, maxDataFileBytesText));
    case ReadFailure::CannotOpen:
        throw Error(messages::cannotOpenFile(name));
    }
    FileOrigin origin{*actual, static_cast<std::uint64_t>(file.status.st_dev),
                      static_cast<std::uint64_t>(file.status.st_ino), file.bytes.size(),
                      contentFingerprint(file.bytes)};
    return {std::move(file.bytes), std::move(origin)};
}

DataFileLines readDataLines(std::string_view name) {
    DataFileBytes file = readDataFile(name);
    if (countLines(file.bytes) > maxDataFileLines)
        throw Error(messages::tooManyLines(name, static_cast<long long>(maxDataFileLines)));
    return {splitLines(file.bytes), std::move(file.origin)};
}

bool dataFileExists(std::string_view name) {
    return findFileName(name).has_value();
}

namespace {

Error cannotCreate(std::string_view name) {
    return Error(messages::cannotCreateFile(name));
}

// Where a write of a data file goes, and what stands there now.
struct WriteTarget {
    std::string path;
    std::string entry; // the data folder's own entry, a link's name where path is where it points
    struct stat st {};
    bool exists = false;
};

// A data file that is a symbolic link is replaced where it points, keeping the link; only a
// regular file that may be written is ever replaced.
WriteTarget targetFor(std::string_view name, const std::optional<FileOrigin>& readFrom) {
    WriteTarget target{nameToReplace(name, readFrom), {}};
    target.entry = target.path;
    if (::lstat(target.path.c_str(), &target.st) != 0) {
        if (errno != ENOENT)
            throw cannotCreate(name);
        return target;
    }
    if (S_ISLNK(target.st.st_mode)) {
        if (!mayFollow(target.path))
            throw Error(messages::linkNotFollowed(target.path));
        std::unique_ptr<char, void (*)(void*)> real(::realpath(target.path.c_str(), nullptr),
                                                    &std::free);
        if (!real || ::stat(real.get(), &target.st) != 0)
            throw cannotCreate(name);
        target.path = real.get();
    }
    target.exists = true;
    if (!S_ISREG(target.st.st_mode) || !hasWriteBit(target.st.st_mode) ||
        ::access(target.path.c_str(), W_OK) != 0)
        throw cannotCreate(name);
    return target;
}

// The new text goes to a temporary file beside the target, takes the old file's owner,
// attributes and mode, is synced and renamed over it. False when the folder refuses the new file
// (or the new file could not carry the old one's attributes): the file is then written in place.
bool replaceThroughTemporary(const WriteTarget& target, const std::string& directory,
                             std::string_view bytes, std::string_view name) {
    removeStaleTemporaries(directory, baseNameOf(target.path));
    TemporaryFile temp(directory, baseNameOf(target.path));
    if (!temp.created()) {
        if (!refusedByFolder(temp.creationError()))
            throw cannotCreate(name);
        return false;
    }
    if (!writeAllMakingRoom(temp.fd(), bytes))
        throw Error(messages::streamWriteError(name));
    if (target.exists && (target.st.st_uid != ::geteuid() || target.st.st_gid != ::getegid())) {
        // Only root may give a file away; anyone else keeps the new file as their own.
        const int kept = ::fchown(temp.fd(), target.st.st_uid, target.st.st_gid);
        (void)kept;
    }
    // Attributes after the owner (a change of owner drops some) and before the mode bits, which
    // then restore the set-id bits an ACL may have cleared; the ACL's mask is the group bits.
    if (target.exists && !carryExtendedAttributes(target.path, temp.fd()))
        return false;
    // The week is the user's alone; a file that exists keeps the mode its owner gave it.
    const mode_t mode = target.exists ? (target.st.st_mode & 07777) : 0600;
    if (::fchmod(temp.fd(), mode) != 0)
        throw cannotCreate(name);
    if (::fsync(temp.fd()) != 0 || !temp.close())
        throw Error(messages::streamWriteError(name));
    if (::rename(temp.path().c_str(), target.path.c_str()) != 0) {
        if (!refusedByFolder(errno))
            throw cannotCreate(name);
        return false;
    }
    temp.renamed();
    syncDirectory(directory, name);
    return true;
}

// Only a file that exists can be written in place; a new one needs the folder.
void writeExistingInPlace(const WriteTarget& target, std::string_view bytes,
                          std::string_view name) {
    if (!target.exists)
        throw cannotCreate(name);
    writeInPlace(target.path, target.entry, target.st, bytes, name);
}

} // namespace

void replaceFileContents(std::string_view name, std::string_view bytes,
                         const std::optional<FileOrigin>& readFrom) {
    const WriteTarget target = targetFor(name, readFrom);
    const std::string directory = directoryOf(target.path);
    struct stat folder;
    if (::stat(directory.c_str(), &folder) != 0)
        throw cannotCreate(name);
    // A folder that takes no new files (no write bit, for root too) leaves the file in place.
    if (!hasWriteBit(folder.st_mode) || !replaceThroughTemporary(target, directory, bytes, name))
        writeExistingInPlace(target, bytes, name);
}

void writeListFile(std::string_view name, const std::vector<std::string>& lines,
                   const std::optional<FileOrigin>& readFrom) {
    replaceFileContents(name, joinListLines(lines), readFrom);
}

void writeEditorFile(std::string_view name, const TextLines& text,
                     const std::optional<FileOrigin>& readFrom) {
    replaceFileContents(name, joinEditorText(text), readFrom);
}

} // namespace vimtally
