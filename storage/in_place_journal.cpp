#include "storage/in_place_journal.h"

#include "record/error.h"
#include "record/messages.h"
#include "storage/backup_folder.h"
#include "storage/data_files.h"
#include "storage/file_descriptor.h"
#include "storage/file_names.h"
#include "storage/file_origin.h"
#include "storage/in_place_write.h"
#include "storage/regular_file.h"
#include "storage/state_folder.h"

#include <algorithm>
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
constexpr std::string_view magic = "Vimtally journal 2\n";
// A journal is read whole at start-up; none the program writes comes near this.
constexpr std::size_t maxJournalBytes = std::size_t{1} << 30;

// Where the journals of this data folder may be: this machine's folder in its backups folder,
// then the state folder. Another machine that keeps the folder (a sync tool carries it whole)
// keeps its journals in a folder of its own, which this machine never reads: they name that
// machine's files by its device and inode numbers, which here could name another file.
std::vector<std::string> journalPlaces() {
    std::vector<std::string> places{machineBackupFolder()};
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

std::size_t sharedPrefix(std::string_view a, std::string_view b) {
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<std::size_t>(ia - a.begin());
}

// The head: "Vimtally journal 2\n", then
// "<name length> <device> <inode> <text length> <old length> <shared>\n<name>\n".
// The old text is the new text's first <shared> bytes and the old tail that follows the new text.
std::string headOf(std::string_view entry, const struct stat& st, std::size_t textSize,
                   std::size_t oldSize, std::size_t shared) {
    return std::string(magic) + std::to_string(entry.size()) + " " + std::to_string(st.st_dev) +
           " " + std::to_string(st.st_ino) + " " + std::to_string(textSize) + " " +
           std::to_string(oldSize) + " " + std::to_string(shared) + "\n" + std::string(entry) +
           "\n";
}

// After the text and the old tail: the checksums of the head and of the rest.
std::string tailOf(std::string_view head, std::string_view body) {
    return hex64(contentFingerprint(head)) + " " + hex64(contentFingerprint(body)) + "\n";
}

constexpr std::size_t tailSize = 16 + 1 + 16 + 1;

struct Journal {
    std::string entry;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::string_view text;
    std::uint64_t shared = 0;
    std::string_view oldTail;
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
    std::uint64_t nameSize = 0;
    std::uint64_t textSize = 0;
    std::uint64_t oldSize = 0;
    Journal journal;
    if (!readNumber(rest, ' ', nameSize) || !readNumber(rest, ' ', journal.device) ||
        !readNumber(rest, ' ', journal.inode) || !readNumber(rest, ' ', textSize) ||
        !readNumber(rest, ' ', oldSize) || !readNumber(rest, '\n', journal.shared) ||
        nameSize == 0 || journal.shared > oldSize || journal.shared > textSize ||
        nameSize >= rest.size() || rest.size() - nameSize < 1 + tailSize || rest[nameSize] != '\n')
        return std::nullopt;
    const std::uint64_t bodySize = rest.size() - nameSize - 1 - tailSize;
    if (textSize > bodySize || bodySize - textSize != oldSize - journal.shared)
        return std::nullopt;
    const std::string_view head = bytes.substr(0, bytes.size() - bodySize - tailSize);
    const std::string_view body = rest.substr(nameSize + 1, bodySize);
    if (rest.substr(nameSize + 1 + bodySize) != tailOf(head, body))
        return std::nullopt;
    journal.entry = std::string(rest.substr(0, nameSize));
    journal.text = body.substr(0, textSize);
    journal.oldTail = body.substr(textSize);
    return journal;
}

// What a write in place killed at any moment leaves: the old text, the new text written over a
// first part of it (before the cut to the new length), or the whole new text.
bool leftByTheWrite(std::string_view now, const Journal& journal) {
    if (now == journal.text)
        return true;
    const std::size_t written = sharedPrefix(now, journal.text);
    // Every such file shares with the new text at least what the old text shared with it.
    if (written < journal.shared)
        return false;
    const std::size_t oldSize = journal.shared + journal.oldTail.size();
    const std::string_view oldAfter =
        written < oldSize ? journal.oldTail.substr(written - journal.shared) : std::string_view();
    return now.substr(written) == oldAfter;
}

// A journal only ever names a data file of the folder itself.
bool namesDataFile(std::string_view entry) {
    return std::any_of(dataFiles.begin(), dataFiles.end(), [entry](const DataFileNames& names) {
        return equalsIgnoringAsciiCase(entry, names.nameRead) ||
               equalsIgnoringAsciiCase(entry, names.nameWritten);
    });
}

bool noRoom(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

void removeJournal(const std::string& place, const std::string& path) {
    if (::unlink(path.c_str()) == 0)
        syncFolder(place);
}

// The text a journal could not write, in a file of its own beside the journal (for the user
// alone), "<name>.cut-short-save", "-2", "-3"... when taken; empty when it cannot be kept.
std::string keepText(const std::string& place, std::string_view entry, std::string_view text) {
    const std::string base = place + "/" + std::string(entry) + ".cut-short-save";
    for (int n = 1; n < 1000; ++n) {
        std::string path = n == 1 ? base : base + "-" + std::to_string(n);
        FileDescriptor fd(
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        if (writeAllMakingRoom(fd.get(), text) && ::fsync(fd.get()) == 0 && fd.close()) {
            syncFolder(place);
            return path;
        }
        ::unlink(path.c_str());
        return {};
    }
    return {};
}

// The journal at path, when it is a regular file of the user's own: another user who may write
// the backups folder (a week shared on purpose) must not choose what the user's program writes.
std::optional<RegularFileBytes> readOwnJournal(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return std::nullopt;
    RegularFileBytes read = readRegularFile(path, maxJournalBytes);
    if (read.failure != ReadFailure::CannotOpen &&
        (read.status.st_dev != st.st_dev || read.status.st_ino != st.st_ino))
        return std::nullopt;
    return read;
}

// Completes the write of one journal, or removes a journal that does not apply. A file written
// since the kill is told in notices.
void complete(const std::string& place, const std::string& journalPath,
              std::vector<std::string>& notices) {
    const std::optional<RegularFileBytes> read = readOwnJournal(journalPath);
    if (!read || read->failure == ReadFailure::CannotOpen)
        return; // not a file of ours to judge
    const std::optional<Journal> journal =
        read->failure == ReadFailure::None ? parse(read->bytes) : std::nullopt;
    if (!journal || !namesDataFile(journal->entry)) {
        // Cut short (its write in place never began), or naming no data file of this folder.
        removeJournal(place, journalPath);
        return;
    }
    const auto sameFile = [&journal](const struct stat& st) {
        return S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_dev) == journal->device &&
               static_cast<std::uint64_t>(st.st_ino) == journal->inode;
    };
    const auto cannotComplete = [&] {
        return Error(messages::cannotCompleteSave(journal->entry, journalPath));
    };
    const char* entry = journal->entry.c_str();
    struct stat st;
    if (::lstat(entry, &st) != 0) {
        if (errno != ENOENT)
            throw cannotComplete();
        removeJournal(place, journalPath); // removed since: the journal no longer applies
        return;
    }
    if (S_ISLNK(st.st_mode))
        throw cannotComplete(); // where a link points is not the journal's to choose
    if (!sameFile(st)) {
        removeJournal(place, journalPath); // another file put in its place since
        return;
    }
    FileDescriptor file(::open(entry, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid() || ::fstat(file.get(), &st) != 0 || !sameFile(st))
        throw cannotComplete();
    const RegularFileBytes now = readRegularFile(entry, maxJournalBytes);
    if (now.failure != ReadFailure::None || now.status.st_dev != st.st_dev ||
        now.status.st_ino != st.st_ino)
        throw cannotComplete();
    if (!leftByTheWrite(now.bytes, *journal)) {
        // Written since (an edit, a restored backup, another folder's file on a reused inode):
        // that text is the user's, and the journal's is kept beside it.
        const std::string kept = keepText(place, journal->entry, journal->text);
        if (kept.empty())
            throw cannotComplete();
        removeJournal(place, journalPath);
        notices.push_back(messages::changedAfterCutShortSave(journal->entry, kept));
        return;
    }
    if (now.bytes != journal->text && !writeWholeInPlace(file.get(), journal->text))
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

std::string journalBytes(std::string_view entry, const struct stat& st, std::string_view oldText,
                         std::string_view newText) {
    const std::size_t shared = sharedPrefix(oldText, newText);
    std::string bytes = headOf(entry, st, newText.size(), oldText.size(), shared);
    const std::size_t headSize = bytes.size();
    bytes += newText;
    bytes += oldText.substr(shared);
    const std::string_view all(bytes);
    bytes += tailOf(all.substr(0, headSize), all.substr(headSize));
    return bytes;
}

InPlaceJournal::InPlaceJournal(std::string_view entry, const struct stat& st,
                               std::string_view oldText, std::string_view newText,
                               std::string_view name) {
    const std::string key = folderKey();
    if (key.empty())
        return;
    const std::string fileKey = key + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino);
    std::string bytes;
    const std::vector<std::string> places = journalPlaces();
    for (const std::string& place : places) {
        // The backups' folder is the day's backup's to make, before any write; where it is
        // missing, the state folder takes the journal.
        if (place != places.front() && !makeFolders(place))
            continue;
        const std::string journal = place + "/" + fileKey;
        FileDescriptor fd(
            ::open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.valid())
            continue; // this place takes no journal: try the next
        if (bytes.empty())
            bytes = journalBytes(entry, st, oldText, newText);
        const bool written = writeAllMakingRoom(fd.get(), bytes);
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

std::vector<std::string> completeInterruptedWrites() {
    std::vector<std::string> notices;
    const std::string key = folderKey();
    if (key.empty())
        return notices;
    for (const std::string& place : journalPlaces())
        for (const std::string& journal : journalsIn(place, key))
            complete(place, journal, notices);
    return notices;
}

} // namespace vimtally
