#include "storage/file_io.h"

#include "record/error.h"
#include "record/messages.h"
#include "storage/file_names.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vimtally {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// A temporary file that is removed unless it was renamed into place.
class TemporaryFile {
public:
    TemporaryFile(const std::string& directory, const std::string& targetName) {
        std::string pattern = directory + "/." + targetName + ".XXXXXX";
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ >= 0)
            path_ = std::move(pattern);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!path_.empty())
            ::unlink(path_.c_str());
    }

    bool created() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // Closes now, so that an error reported by close is seen.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    void renamed() { path_.clear(); }

private:
    int fd_ = -1;
    std::string path_;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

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

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Root may write anything, so the mode bits are looked at as well: a file or directory with no
// write bit at all is read-only to everyone.
bool hasWriteBit(mode_t mode) {
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

void syncDirectory(const std::string& directory) {
    const FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return;
    // Some file systems cannot sync a directory at all (EINVAL); that is not a failed write.
    if (::fsync(dir.get()) != 0 && errno != EINVAL)
        throw Error(std::string(messages::streamWriteError));
}

// ".<name>.XXXXXX" as mkostemp makes it for this target.
bool isTemporaryFor(std::string_view entry, std::string_view targetName) {
    constexpr std::size_t suffix = 7; // ".XXXXXX"
    if (entry.size() != 1 + targetName.size() + suffix || entry.front() != '.' ||
        entry[1 + targetName.size()] != '.')
        return false;
    for (char c : entry.substr(entry.size() - 6))
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return equalsIgnoringAsciiCase(entry.substr(1, targetName.size()), targetName);
}

// A shut-down that was killed between creating a temporary file and renaming it leaves the
// temporary file behind; the next write of the same target removes it.
void removeStaleTemporaries(const std::string& directory, std::string_view targetName) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), &::closedir);
    if (!dir)
        return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir.get()))
        if (isTemporaryFor(entry->d_name, targetName))
            stale.emplace_back(entry->d_name);
    for (const std::string& name : stale) {
        const std::string path = directory + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(path.c_str());
    }
}

} // namespace

std::string readFileBytes(std::string_view name) {
    const auto actual = findFileName(name);
    if (!actual)
        throw Error(messages::cannotOpenFile(name));
    const FileDescriptor file(::open(actual->c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        throw Error(messages::cannotOpenFile(name));

    std::string bytes;
    struct stat st;
    if (::fstat(file.get(), &st) == 0 && S_ISREG(st.st_mode))
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) // a directory, or an I/O error: the file cannot be read
            throw Error(messages::cannotOpenFile(name));
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

TextLines readTextLines(std::string_view name) {
    return splitLines(readFileBytes(name));
}

bool dataFileExists(std::string_view name) {
    return findFileName(name).has_value();
}

void replaceFileContents(std::string_view name, std::string_view bytes) {
    const auto cannotCreate = [name] { return Error(messages::cannotCreateFile(name)); };

    // A data file that is a symbolic link is replaced where it points, keeping the link.
    std::string path = fileNameToWrite(name);
    struct stat target;
    bool exists = false;
    if (::lstat(path.c_str(), &target) == 0) {
        if (S_ISLNK(target.st_mode)) {
            std::unique_ptr<char, void (*)(void*)> real(::realpath(path.c_str(), nullptr),
                                                        &std::free);
            if (!real || ::stat(real.get(), &target) != 0)
                throw cannotCreate();
            path = real.get();
        }
        exists = true;
        if (!S_ISREG(target.st_mode) || !hasWriteBit(target.st_mode) ||
            ::access(path.c_str(), W_OK) != 0)
            throw cannotCreate();
    } else if (errno != ENOENT) {
        throw cannotCreate();
    }

    const std::string directory = directoryOf(path);
    struct stat dirStat;
    if (::stat(directory.c_str(), &dirStat) != 0 || !hasWriteBit(dirStat.st_mode))
        throw cannotCreate();

    removeStaleTemporaries(directory, baseNameOf(path));
    TemporaryFile temp(directory, baseNameOf(path));
    if (!temp.created())
        throw cannotCreate();
    if (!writeAll(temp.fd(), bytes))
        throw Error(std::string(messages::streamWriteError));
    if (exists && (target.st_uid != ::geteuid() || target.st_gid != ::getegid())) {
        // Only root may give a file away; anyone else keeps the new file as their own.
        const int kept = ::fchown(temp.fd(), target.st_uid, target.st_gid);
        (void)kept;
    }
    const mode_t mode = exists ? (target.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(temp.fd(), mode) != 0)
        throw cannotCreate();
    if (::fsync(temp.fd()) != 0 || !temp.close())
        throw Error(std::string(messages::streamWriteError));
    if (::rename(temp.path().c_str(), path.c_str()) != 0)
        throw cannotCreate();
    temp.renamed();
    syncDirectory(directory);
}

void writeListFile(std::string_view name, const std::vector<std::string>& lines) {
    replaceFileContents(name, joinListLines(lines));
}

void writeEditorFile(std::string_view name, const TextLines& text) {
    replaceFileContents(name, joinEditorText(text));
}

} // namespace vimtally
