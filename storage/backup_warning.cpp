#include "storage/backup_warning.h"

#include "storage/backup_folder.h"
#include "storage/file_descriptor.h"
#include "storage/regular_file.h"
#include "storage/state_folder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace vimtally {

namespace {

// Named after the data folder's full path, through a stable hash: a folder made again under an
// old name is the same folder to its user, and a new folder never inherits another's reminder.
std::string reminderPath(const std::string& state) {
    char* folder = ::realpath(".", nullptr);
    if (folder == nullptr)
        return {};
    std::uint64_t hash = 0xcbf29ce484222325u; // FNV-1a
    for (const char* c = folder; *c != '\0'; ++c)
        hash = (hash ^ static_cast<unsigned char>(*c)) * 0x100000001b3u;
    std::free(folder);
    char name[48];
    std::snprintf(name, sizeof name, "/backup-warned-%016llx",
                  static_cast<unsigned long long>(hash));
    return state + name;
}

} // namespace

bool firstBackupWarningToday(std::chrono::local_days today) {
    const std::string state = stateFolder();
    if (state.empty() || !makeFolders(state))
        return true;
    const std::string path = reminderPath(state);
    if (path.empty())
        return true;
    const std::string day = dateText(today);
    if (readRegularFile(path, day.size()).bytes == day)
        return false;
    FileDescriptor fd(::open(
        path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
    if (fd.valid()) {
        const ssize_t written = ::write(fd.get(), day.data(), day.size());
        (void)written; // a reminder not kept only means the user hears it again today
    }
    return true;
}

} // namespace vimtally
