/*
 * Creates temporary files beside their targets and recognises leftovers by name. A TemporaryFile
 * owns both descriptor and path: the destructor releases what close() and renamed() have not given
 * up.
 */
#include "storage/temporary_file.h"

#include "storage/file_names.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vimtally {

namespace {

// Must equal the number of X in the constructor's pattern, or leftovers are no longer recognised.
constexpr std::size_t randomPartSize = 6;

bool isLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

TemporaryFile::TemporaryFile(const std::string& directory, std::string_view targetName) {
    std::string pattern =
        directory + "/." + std::string(targetName) + std::string(temporaryInfix) + "XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    // mkostemp has written the real name into pattern. The path is kept only on success, so the
    // destructor never unlinks a file it did not create.
    if (fd_ >= 0)
        path_ = std::move(pattern);
    else
        creationError_ = errno;
}

TemporaryFile::~TemporaryFile() {
    if (fd_ >= 0)
        ::close(fd_);
    if (!path_.empty())
        ::unlink(path_.c_str());
}

bool TemporaryFile::close() {
    // Cleared before closing, so the destructor cannot close a reused descriptor number; created()
    // is false from here on.
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

bool isTemporaryFor(std::string_view entry, std::string_view targetName) {
    // For "mem1.txt" the length must be 1 + 8 + 14 + 6 = 29, which also leaves exactly the random
    // part for the last loop.
    if (entry.size() != 1 + targetName.size() + temporaryInfix.size() + randomPartSize ||
        entry.front() != '.')
        return false;
    entry.remove_prefix(1);
    if (!equalsIgnoringAsciiCase(entry.substr(0, targetName.size()), targetName))
        return false;
    entry.remove_prefix(targetName.size());
    if (!entry.starts_with(temporaryInfix))
        return false;
    entry.remove_prefix(temporaryInfix.size());
    for (char c : entry)
        if (!isLetterOrDigit(c))
            return false;
    return true;
}

void removeStaleTemporaries(const std::string& directory, std::string_view targetName) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), &::closedir);
    if (!dir)
        return;
    // Names are gathered first, as removing entries during readdir may affect what it lists. A
    // temporary file still in use matches too, so call this before creating one for the same
    // target.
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

} // namespace vimtally
