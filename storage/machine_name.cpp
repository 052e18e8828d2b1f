#include "storage/machine_name.h"

#include "storage/backup_folder.h"
#include "storage/file_descriptor.h"
#include "storage/state_folder.h"
#include "storage/temporary_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vimtally {

namespace {

bool isNameCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

std::string shortHostName() {
    std::array<char, 256> host{};
    if (::gethostname(host.data(), host.size() - 1) != 0)
        return {};
    const std::string_view name(host.data());
    return std::string(name.substr(0, name.find('.')));
}

// 8 lowercase hex digits from the kernel's random source; empty when it gives none.
std::string randomPart() {
    std::array<unsigned char, randomPartDigits / 2> bytes{};
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got < bytes.size()) { // a kernel without getrandom
        const FileDescriptor urandom(::open("/dev/urandom", O_RDONLY | O_CLOEXEC));
        if (!urandom.valid() ||
            ::read(urandom.get(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            return {};
    }
    std::string hex;
    for (const unsigned char byte : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        hex += digits;
    }
    return hex;
}

enum class Kept { Missing, Valid, Damaged, Unreadable };

// The name kept at path. A file that is there but may not be read is left as it is: replacing it
// would give this machine a second name.
Kept readKept(const std::string& path, std::string& name) {
    const FileDescriptor file(
        ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid())
        return errno == ENOENT  ? Kept::Missing
               : errno == ELOOP ? Kept::Damaged // a link is no name the program kept
                                : Kept::Unreadable;
    struct stat st;
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Kept::Damaged;
    std::array<char, 64> bytes{};
    const ssize_t got = ::read(file.get(), bytes.data(), bytes.size());
    if (got < 0)
        return Kept::Unreadable;
    std::string_view text(bytes.data(), static_cast<std::size_t>(got));
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    if (!isMachineName(text))
        return Kept::Damaged;
    name = text;
    return Kept::Valid;
}

enum class Placed { Kept, Taken, Failed };

// Keeps name at path through a temporary file renamed into place, so that a name is whole or
// absent. Without replace, a name another copy of the program kept first wins (Taken).
Placed keepName(const std::string& folder, const std::string& path, const std::string& name,
                bool replace) {
    TemporaryFile temp(folder, machineNameFile);
    const std::string text = name + "\n";
    if (!temp.created() ||
        ::write(temp.fd(), text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        ::fchmod(temp.fd(), 0600) != 0 || ::fsync(temp.fd()) != 0 || !temp.close())
        return Placed::Failed;
    bool linked = false;
    int placed = replace ? ::rename(temp.path().c_str(), path.c_str())
                         : ::renameat2(AT_FDCWD, temp.path().c_str(), AT_FDCWD, path.c_str(),
                                       RENAME_NOREPLACE);
    if (!replace && placed != 0 && errno == EINVAL) {       // a file system without the flag
        placed = ::link(temp.path().c_str(), path.c_str()); // which never replaces either
        linked = true;
    }
    if (!replace && placed != 0 && errno == EEXIST)
        return Placed::Taken;
    if (placed == 0 && !linked)
        temp.renamed(); // a link leaves the temporary name for temp to remove
    if (placed != 0)
        return Placed::Failed;
    const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
    return Placed::Kept;
}

} // namespace

std::string reducedHostName(std::string_view hostName) {
    std::string reduced;
    for (const char c : hostName.substr(0, hostName.find('.')))
        if (isNameCharacter(c) && reduced.size() < maxHostPart)
            reduced += c;
    return reduced.empty() || isDateName(reduced) ? std::string("machine") : reduced;
}

bool isMachineName(std::string_view text) {
    return !text.empty() && text.size() <= maxHostPart + 1 + randomPartDigits &&
           std::all_of(text.begin(), text.end(), isNameCharacter) && !isDateName(text);
}

std::string machineName() {
    std::string host = reducedHostName(shortHostName());
    const std::string state = stateFolder();
    if (state.empty() || !makeFolders(state))
        return host;
    const std::string path = state + "/" + std::string(machineNameFile);
    // Twice at most: once more after another copy of the program kept its name first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string name;
        const Kept kept = readKept(path, name);
        if (kept == Kept::Valid)
            return name;
        if (kept == Kept::Unreadable)
            break;
        const std::string random = randomPart();
        if (random.empty())
            break;
        name = host + "-" + random;
        const Placed placed = keepName(state, path, name, kept == Kept::Damaged);
        if (placed == Placed::Kept)
            return name;
        if (placed == Placed::Failed)
            break;
    }
    return host;
}

} // namespace vimtally
