#include "storage/backup_folder.h"

#include "storage/file_descriptor.h"
#include "storage/file_names.h"
#include "storage/machine_name.h"
#include "storage/regular_file.h"
#include "storage/temporary_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace vimtally {

namespace {

// A day folder is filled under this name and then renamed; one left by a killed shut-down is
// removed by the next pruning.
constexpr std::string_view newFolderPrefix = ".vimtally-new-";
constexpr std::string_view changedOutsideInfix = ".changed-outside-";
// Below this much free space a copy is not made: the disk is not filled to its last block.
constexpr std::uint64_t copyMargin = std::uint64_t{64} << 10;
constexpr std::string_view markerText =
    "Vimtally keeps the backups of its data files in this folder and removes it once 30 day\n"
    "folders were made after it. The order below, not the date, says which came later, so that\n"
    "a clock that was wrong for a while costs no backup.\n";
constexpr std::string_view orderKey = "order ";

std::string problemWith(std::string_view what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularEntry(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

bool isNewFolderName(std::string_view name) {
    return name.size() == newFolderPrefix.size() + 6 && name.starts_with(newFolderPrefix);
}

bool isOurFolder(const std::string& path) {
    return isDirectory(path) && isRegularEntry(path + "/" + std::string(backupMarkerName));
}

std::string entryOf(const std::string& root, std::string_view name) {
    return root + "/" + std::string(name);
}

std::vector<std::string> entriesOf(const std::string& path) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), &::closedir);
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    return names;
}

// "<name>.changed-outside-HHMMSS", with "-2", "-3"... for a second one within a second.
bool isChangedOutsideSuffix(std::string_view suffix) {
    if (!suffix.starts_with(changedOutsideInfix))
        return false;
    suffix.remove_prefix(changedOutsideInfix.size());
    if (suffix.size() < 6 || !allDigits(suffix.substr(0, 6)))
        return false;
    suffix.remove_prefix(6);
    return suffix.empty() || (suffix.front() == '-' && allDigits(suffix.substr(1)));
}

// Whether the program puts entries of this name into a day folder: a data file's name, its
// outside version's, or a temporary file for either (a copy cut short).
bool isBackupEntry(std::string_view entry, std::span<const std::string_view> names) {
    if (const auto infix = entry.rfind(temporaryInfix);
        entry.starts_with('.') && infix != std::string_view::npos && infix > 1 &&
        isTemporaryFor(entry, entry.substr(1, infix - 1)))
        return isBackupEntry(entry.substr(1, infix - 1), names);
    for (const std::string_view name : names)
        if (entry.size() >= name.size() &&
            equalsIgnoringAsciiCase(entry.substr(0, name.size()), name) &&
            (entry.size() == name.size() || isChangedOutsideSuffix(entry.substr(name.size()))))
            return true;
    return false;
}

void syncFolder(const std::string& path) {
    const FileDescriptor dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

bool makeFolder(const std::string& path, std::string& problem) {
    // The backups are the user's alone; a folder that exists keeps the mode its owner gave it.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = problemWith("Cannot make the folder " + path, errno);
        return false;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        problem = path + " is not a folder";
        return false;
    }
    return true;
}

// The backups folder and this machine's folder in it.
bool makeBackupRoot(const std::string& root, std::string& problem) {
    return makeFolder(std::string(backupFolderName), problem) && makeFolder(root, problem);
}

bool writeMarker(const std::string& folder, std::uint64_t order) {
    const std::string path = folder + "/" + std::string(backupMarkerName);
    const std::string text =
        std::string(markerText) + std::string(orderKey) + std::to_string(order) + "\n";
    FileDescriptor marker(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    return marker.valid() &&
           ::write(marker.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
           marker.close();
}

// The place of a day folder in the order the program made them: the number its marker holds; 0
// for a folder made before markers held one, which counts as older than every numbered one.
std::uint64_t madeOrder(const std::string& folder) {
    const RegularFileBytes marker =
        readRegularFile(folder + "/" + std::string(backupMarkerName), 4096);
    std::string key(1, '\n'); // not "\n" + a temporary, which GCC 12 takes for an overlap
    key += orderKey;
    const auto at = marker.bytes.find(key);
    if (marker.failure != ReadFailure::None || at == std::string::npos)
        return 0;
    std::uint64_t order = 0;
    for (std::size_t i = at + 1 + orderKey.size();
         i < marker.bytes.size() && isDigit(marker.bytes[i]); ++i) {
        const auto digit = static_cast<std::uint64_t>(marker.bytes[i] - '0');
        if (order > (UINT64_MAX - digit) / 10)
            return 0;
        order = order * 10 + digit;
    }
    return order;
}

struct DayFolder {
    std::string name;
    std::uint64_t order;
};

// The program's dated day folders, the last made first (of those made before markers held an
// order, the latest date first).
std::vector<DayFolder> dayFoldersNewestFirst(const std::string& root) {
    std::vector<DayFolder> days;
    for (const std::string& entry : entriesOf(root))
        if (isDateName(entry) && isOurFolder(entryOf(root, entry)))
            days.push_back({entry, madeOrder(entryOf(root, entry))});
    std::sort(days.begin(), days.end(), [](const DayFolder& a, const DayFolder& b) {
        return a.order != b.order ? a.order > b.order : a.name > b.name;
    });
    return days;
}

// Removes what the program put into one of its day folders, then the folder; a folder that holds
// anything else is left as it is, marker included.
void removeDayFolder(const std::string& path, std::span<const std::string_view> names,
                     std::vector<std::string>& problems) {
    std::vector<std::string> ours;
    for (const std::string& entry : entriesOf(path)) {
        if (entry == backupMarkerName)
            continue;
        if (!isBackupEntry(entry, names) || !isRegularEntry(path + "/" + entry)) {
            problems.push_back(path + " holds files Vimtally did not put there; it is left");
            return;
        }
        ours.push_back(entry);
    }
    for (const std::string& entry : ours)
        ::unlink((path + "/" + entry).c_str());
    if (::unlink((path + "/" + std::string(backupMarkerName)).c_str()) != 0 ||
        ::rmdir(path.c_str()) != 0)
        problems.push_back(problemWith("Cannot remove the old backup " + path, errno));
}

// Makes the day's folder whole: a folder of a temporary name is marked, filled and renamed.
bool makeDayFolder(const std::string& root, const std::string& day,
                   std::span<const std::string_view> names,
                   const std::function<void(const std::string&)>& fill,
                   std::vector<std::string>& problems) {
    const std::vector<DayFolder> made = dayFoldersNewestFirst(root);
    const std::uint64_t order = made.empty() ? 1 : made.front().order + 1;
    std::string temp = entryOf(root, newFolderPrefix) + "XXXXXX";
    if (::mkdtemp(temp.data()) == nullptr) { // made for the user alone (0700)
        problems.push_back(problemWith("Cannot make the backup folder " + day, errno));
        return false;
    }
    if (!writeMarker(temp, order)) {
        problems.push_back(problemWith("Cannot mark the backup folder " + day, errno));
        ::unlink((temp + "/" + std::string(backupMarkerName)).c_str());
        ::rmdir(temp.c_str());
        return false;
    }
    fill(temp);
    syncFolder(temp);
    int renamed = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, day.c_str(), RENAME_NOREPLACE);
    if (renamed != 0 && errno == EINVAL) // a file system without the flag; day was missing
        renamed = ::rename(temp.c_str(), day.c_str());
    if (renamed != 0) {
        problems.push_back(problemWith("Cannot make the backup folder " + day, errno));
        removeDayFolder(temp, names, problems);
        return false;
    }
    syncFolder(root);
    return true;
}

// The regular data files of the data folder (every entry matching a name).
std::vector<std::string> dataEntries(std::span<const std::string_view> names) {
    std::vector<std::string> found;
    for (const std::string& entry : entriesOf(".")) {
        const bool wanted = std::any_of(names.begin(), names.end(), [&entry](std::string_view n) {
            return equalsIgnoringAsciiCase(entry, n);
        });
        struct stat st;
        // A FIFO or a device in a data file's place is left alone; a link is kept as its file.
        if (wanted && ::stat(entry.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            found.push_back(entry);
    }
    return found;
}

// Keeps the newest keptBackupDays of the program's day folders, newest by the order they were
// made in rather than by their dates, so that a clock that was wrong for a while never costs the
// backups of the days the program ran; today's is never removed.
void pruneDayFolders(const std::string& root, std::chrono::local_days today,
                     std::span<const std::string_view> names, std::vector<std::string>& problems) {
    const std::string todayName = dateText(today);
    for (const std::string& entry : entriesOf(root))
        if (isNewFolderName(entry) && isOurFolder(entryOf(root, entry)))
            removeDayFolder(entryOf(root, entry), names, problems);
    std::vector<DayFolder> days = dayFoldersNewestFirst(root);
    std::erase_if(days, [&todayName](const DayFolder& day) { return day.name == todayName; });
    const std::size_t keep =
        isOurFolder(entryOf(root, todayName)) ? keptBackupDays - 1 : keptBackupDays;
    for (std::size_t i = keep; i < days.size(); ++i)
        removeDayFolder(entryOf(root, days[i].name), names, problems);
}

bool copyContent(int from, int to) {
    for (;;) {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (copied == 0)
            return true;
        if (copied > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != EINVAL && errno != EOPNOTSUPP && errno != ENOSYS)
            return false;
        break; // copy by hand from where it got to
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            done += put;
        }
    }
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool shortOfRoom(int fd, std::uint64_t needed) {
    struct statvfs disk;
    return ::fstatvfs(fd, &disk) == 0 && std::uint64_t{disk.f_bavail} * disk.f_frsize < needed;
}

std::uint64_t freeBytes(const char* path) {
    struct statvfs disk;
    if (::statvfs(path, &disk) != 0)
        return UINT64_MAX; // nothing known: the copy is tried, and a full disk fails it
    return std::uint64_t{disk.f_bavail} * disk.f_frsize;
}

// A link where the file has no other name (so that only the program's save, which puts a new
// file in its place, ever changes it) and a link can be made; else a copy, where it fits. A file
// with other names (a hard link elsewhere) could be written through one of them, and the backup
// with it.
void keepDataFile(const std::string& entry, const std::string& folder,
                  std::vector<std::string>& problems) {
    struct stat st;
    if (::stat(entry.c_str(), &st) != 0) {
        problems.push_back(problemWith("Cannot keep a backup of " + entry, errno));
        return;
    }
    const std::string kept = folder + "/" + entry;
    if (st.st_nlink == 1 &&
        ::linkat(AT_FDCWD, entry.c_str(), AT_FDCWD, kept.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return;
    if (freeBytes(".") < static_cast<std::uint64_t>(st.st_size) + copyMargin)
        problems.push_back("Too little free space to keep a backup of " + entry);
    else if (!copyFileTo(entry, kept))
        problems.push_back(problemWith("Cannot keep a backup of " + entry, errno));
}

// The day folders makeRoomForSave took backups from, for the close to tell.
std::vector<std::string>& givenUp() {
    static std::vector<std::string> notes;
    return notes;
}

} // namespace

bool isDateName(std::string_view name) {
    return name.size() == 10 && name[4] == '-' && name[7] == '-' && allDigits(name.substr(0, 4)) &&
           allDigits(name.substr(5, 2)) && allDigits(name.substr(8, 2));
}

std::string machineBackupFolder() {
    return std::string(backupFolderName) + "/" + machineName();
}

std::string dateText(std::chrono::local_days day) {
    const std::chrono::year_month_day date(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

BackupOutcome backUpDataFiles(std::chrono::local_seconds now,
                              std::span<const std::string_view> names) {
    BackupOutcome outcome;
    const auto today = std::chrono::floor<std::chrono::days>(now);
    const std::string root = machineBackupFolder();
    std::string problem;
    if (!makeBackupRoot(root, problem)) {
        outcome.problems.push_back(problem);
        return outcome;
    }
    const std::string day = entryOf(root, dateText(today));
    struct stat st;
    if (::lstat(day.c_str(), &st) == 0) {
        if (isOurFolder(day)) {
            outcome.folder = day; // kept on an earlier shut-down today
            outcome.dayKept = true;
        } else {
            outcome.problems.push_back(day + " was not made by Vimtally; no backup is kept today");
        }
    } else {
        bool everyFileKept = true;
        const auto fill = [&](const std::string& folder) {
            for (const std::string& entry : dataEntries(names)) {
                const std::size_t before = outcome.problems.size();
                keepDataFile(entry, folder, outcome.problems);
                everyFileKept = everyFileKept && outcome.problems.size() == before;
            }
        };
        if (makeDayFolder(root, day, names, fill, outcome.problems)) {
            outcome.folder = day;
            outcome.dayKept = everyFileKept;
        }
    }
    pruneDayFolders(root, today, names, outcome.problems);
    return outcome;
}

std::optional<std::string> dayBackupFolder(std::chrono::local_days day, std::string& problem) {
    const std::string root = machineBackupFolder();
    if (!makeBackupRoot(root, problem))
        return std::nullopt;
    const std::string path = entryOf(root, dateText(day));
    if (isOurFolder(path))
        return path;
    std::vector<std::string> problems;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0)
        problem = path + " was not made by Vimtally";
    else if (makeDayFolder(
                 root, path, dataFileNamesRead, [](const std::string&) {}, problems))
        return path;
    else
        problem = problems.empty() ? "Cannot make the folder " + path : problems.front();
    return std::nullopt;
}

bool copyFileTo(const std::string& source, const std::string& destination) {
    const FileDescriptor from(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (!from.valid() || ::fstat(from.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    TemporaryFile temp(folderOf(destination), nameOf(destination));
    if (!temp.created() || !copyContent(from.get(), temp.fd()) || ::fchmod(temp.fd(), 0600) != 0 ||
        ::fsync(temp.fd()) != 0 || !temp.close() ||
        ::rename(temp.path().c_str(), destination.c_str()) != 0)
        return false;
    temp.renamed();
    return true;
}

void separateBackupLinks(const struct stat& file) {
    const std::string root = machineBackupFolder();
    for (const std::string& entry : entriesOf(root)) {
        const std::string folder = entryOf(root, entry);
        if (!(isDateName(entry) || isNewFolderName(entry)) || !isOurFolder(folder))
            continue;
        for (const std::string& name : entriesOf(folder)) {
            const std::string path = folder + "/" + name;
            struct stat st;
            if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
                st.st_dev != file.st_dev || st.st_ino != file.st_ino)
                continue;
            if (!copyFileTo(path, path))
                ::unlink(path.c_str()); // it would hold the new content under an old date
        }
    }
}

bool makeRoomForSave(int fd, std::uint64_t needed) {
    struct stat written;
    struct stat backups;
    // Only where the disk is short of what is left to write, and only on the backups' own disk,
    // is the room the backups' doing. Only this machine's backups are given up: another's are
    // its own to keep, and a sync tool would only bring them back.
    if (!shortOfRoom(fd, needed) || ::fstat(fd, &written) != 0)
        return false;
    const std::string root = machineBackupFolder();
    if (::stat(root.c_str(), &backups) != 0 || written.st_dev != backups.st_dev)
        return false;
    bool freed = false;
    std::vector<DayFolder> days = dayFoldersNewestFirst(root);
    for (auto day = days.rbegin(); day != days.rend(); ++day) {
        const std::string folder = entryOf(root, day->name);
        for (const std::string& entry : entriesOf(folder)) {
            const std::string path = folder + "/" + entry;
            struct stat st;
            // An old version that the backup alone still names holds blocks the save can use;
            // an outside version kept there is never given up.
            const bool dataName = std::any_of(
                dataFileNamesRead.begin(), dataFileNamesRead.end(),
                [&entry](std::string_view name) { return equalsIgnoringAsciiCase(entry, name); });
            if (!dataName || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
                st.st_nlink != 1 || ::unlink(path.c_str()) != 0)
                continue;
            if (std::find(givenUp().begin(), givenUp().end(), folder) == givenUp().end())
                givenUp().push_back(folder);
            freed = true;
        }
        if (!shortOfRoom(fd, needed))
            break;
    }
    return freed;
}

bool writeAllMakingRoom(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 &&
            (errno == EINTR || (errno == ENOSPC && makeRoomForSave(fd, bytes.size()))))
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::vector<std::string> takeBackupsGivenUp() {
    return std::exchange(givenUp(), {});
}

} // namespace vimtally
