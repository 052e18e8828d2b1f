#include "storage/in_place_journal.h"

#include "record/error.h"
#include "record/messages.h"
#include "storage/backup_folder.h"
#include "storage/file_descriptor.h"
#include "storage/file_origin.h"
#include "storage/in_place_write.h"
#include "storage/regular_file.h"
#include "storage/state_folder.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace vimtally {

namespace {

constexpr std::string_view journalPrefix = ".vimtally-journal-";
constexpr std::string_view magic = "Vimtally journal 1\n";
// A journal is read whole at start-up; none the program writes comes near this.
constexpr std::size_t maxJournalBytes = std::size_t{1} << 30;

// Where the journals of this data folder may be: its backups folder, then the state folder.
std::vector<std::string> journalPlaces() {
    std::vector<std::string> places{std::string(backupFolderName)};
    if (std::string state = stateFolder(); !state.empty())
        places.push_back(std::move(state));
    return places;
}

std::string folderKey() {
    struct stat folder;
    if (::stat(".", &folder) != 0)
        return {};
    return std::string(journalPrefix) + std::to_string(folder.st_dev) + "-" +
           std::to_string(folder.st_ino) + "-";
}

void syncFolder(const std::string& path) {
    const FileDescriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid())
        ::fsync(folder.get());
}

std::string hex64(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// "Vimtally journal 1\n<path length> <device> <inode> <text length>\n<path>\n"
std::string headOf(const std::string& path, const struct stat& st, std::size_t textSize) {
    return std::string(magic) + std::to_string(path.size()) + " " + std::to_string(st.st_dev) +
           " " + std::to_string(st.st_ino) + " " + std::to_string(textSize) + "\n" + path + "\n";
}

// After the text: the checksums of the head and of the text.
std::string tailOf(std::string_view head, std::string_view text) {
    return hex64(contentFingerprint(head)) + " " + hex64(contentFingerprint(text)) + "\n";
}

constexpr std::size_t tailSize = 16 + 1 + 16 + 1;

struct Journal {
    std::string path;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::string_view text;
};

// Reads one number and the separator after it.
bool readNumber(std::string_view& rest, char separator, std::uint64_t& value) {
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || end == rest.data() + rest.size() || *end != separator)
        return false;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()) + 1);
    return true;
}

// The journal in bytes, or nullopt when it was cut short (or is no journal of ours).
std::optional<Journal> parse(std::string_view bytes) {
    if (!bytes.starts_with(magic))
        return std::nullopt;
    std::string_view rest = bytes.substr(magic.size());
    std::uint64_t pathSize = 0;
    std::uint64_t textSize = 0;
    Journal journal;
    if (!readNumber(rest, ' ', pathSize) || !readNumber(rest, ' ', journal.device) ||
        !readNumber(rest, ' ', journal.inode) || !readNumber(rest, '\n', textSize) ||
        pathSize == 0 || rest.size() < pathSize || rest.size() - pathSize < 1 + tailSize ||
        rest.size() - pathSize - 1 - tailSize != textSize || rest[pathSize] != '\n')
        return std::nullopt;
    const std::string_view head = bytes.substr(0, bytes.size() - textSize - tailSize);
    journal.path = std::string(rest.substr(0, pathSize));
    journal.text = rest.substr(pathSize + 1, textSize);
    if (rest.substr(pathSize + 1 + textSize) != tailOf(head, journal.text))
        return std::nullopt;
    return journal;
}

bool noRoom(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

void removeJournal(const std::string& place, const std::string& path) {
    if (::unlink(path.c_str()) == 0)
        syncFolder(place);
}

// Completes the write of one journal, or removes a journal that does not apply.
void complete(const std::string& place, const std::string& journalPath) {
    const RegularFileBytes read = readRegularFile(journalPath, maxJournalBytes);
    if (read.failure == ReadFailure::CannotOpen)
        return; // not a file of ours to judge
    const std::optional<Journal> journal =
        read.failure == ReadFailure::None ? parse(read.bytes) : std::nullopt;
    if (!journal) { // cut short: its write in place never began
        removeJournal(place, journalPath);
        return;
    }
    const auto sameFile = [&journal](const struct stat& st) {
        return S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_dev) == journal->device &&
               static_cast<std::uint64_t>(st.st_ino) == journal->inode;
    };
    const auto cannotComplete = [&] {
        return Error(messages::cannotCompleteSave(journal->path, journalPath));
    };
    struct stat st;
    const bool looked = ::stat(journal->path.c_str(), &st) == 0;
    if (!looked && errno != ENOENT && errno != ENOTDIR)
        throw cannotComplete();
    if (!looked || !sameFile(st)) {
        // Removed, or another file put in its place since: the journal no longer applies.
        removeJournal(place, journalPath);
        return;
    }
    FileDescriptor file(
        ::open(journal->path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid() || ::fstat(file.get(), &st) != 0 || !sameFile(st))
        throw cannotComplete();
    const RegularFileBytes now = readRegularFile(journal->path, journal->text.size());
    const bool done = now.failure == ReadFailure::None && now.status.st_ino == st.st_ino &&
                      now.bytes == journal->text;
    if (!done && !writeWholeInPlace(file.get(), journal->text))
        throw cannotComplete();
    if (!file.close())
        throw cannotComplete();
    removeJournal(place, journalPath);
}

std::vector<std::string> journalsIn(const std::string& place, std::string_view key) {
    std::vector<std::string> found;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(place.c_str()), &::closedir);
    if (!dir)
        return found;
    while (const dirent* entry = ::readdir(dir.get()))
        if (std::string_view(entry->d_name).starts_with(key))
            found.push_back(place + "/" + entry->d_name);
    return found;
}

} // namespace

InPlaceJournal::InPlaceJournal(const std::string& path, const struct stat& st,
                               std::string_view bytes, std::string_view name) {
    const std::string key = folderKey();
    if (key.empty())
        return;
    const std::string entry = key + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino);
    for (const std::string& place : journalPlaces()) {
        if (place != backupFolderName && !makeFolders(place))
            continue;
        const std::string journal = place + "/" + entry;
        FileDescriptor fd(
            ::open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.valid())
            continue; // this place takes no journal: try the next
        const std::string head = headOf(path, st, bytes.size());
        const bool written = writeAllMakingRoom(fd.get(), head) &&
                             writeAllMakingRoom(fd.get(), bytes) &&
                             writeAllMakingRoom(fd.get(), tailOf(head, bytes));
        const int writeError = errno;
        if (written && ::fsync(fd.get()) == 0 && fd.close()) {
            // The journal's name must last as well before the file is touched.
            const FileDescriptor folder(::open(place.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (folder.valid() && (::fsync(folder.get()) == 0 || errno == EINVAL)) {
                path_ = journal;
                return;
            }
        }
        ::unlink(journal.c_str());
        if (!written && noRoom(writeError))
            continue; // no room here: perhaps in the next place
        throw Error(messages::streamWriteError(name));
    }
}

void InPlaceJournal::finish() {
    if (path_.empty())
        return;
    const auto slash = path_.rfind('/');
    removeJournal(path_.substr(0, slash), path_);
    path_.clear();
}

void completeInterruptedWrites() {
    const std::string key = folderKey();
    if (key.empty())
        return;
    for (const std::string& place : journalPlaces())
        for (const std::string& journal : journalsIn(place, key))
            complete(place, journal);
}

} // namespace vimtally
