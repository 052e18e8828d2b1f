#include "storage/week_files.h"

#include "record/error.h"
#include "record/integer_text.h"
#include "record/sheet_rules.h"
#include "record/week.h"
#include "storage/backup_folder.h"
#include "storage/backup_warning.h"
#include "storage/conflict_copies.h"
#include "storage/file_io.h"
#include "storage/file_names.h"
#include "storage/grid_file.h"
#include "storage/in_place_journal.h"
#include "storage/week_entry_file.h"

#include <sys/stat.h>

namespace vimtally {

namespace {

using ReadInto = FileOrigin (*)(Week& week, WeekAsRead& read, std::string_view name);
// The text the close writes of the file.
using TextOf = std::string (*)(const Week& week);

template <std::size_t category>
FileOrigin readSheet(Week& week, WeekAsRead& read, std::string_view name) {
    DataFileBytes file = readDataFile(name);
    readGrid(week.sheets[category], file.bytes, name);
    read.sheets[category] = std::move(file.bytes);
    return std::move(file.origin);
}

template <std::size_t category> std::string sheetText(const Week& week) {
    return gridText(week.sheets[category]);
}

template <std::size_t category>
FileOrigin readItems(Week& week, WeekAsRead& /*read*/, std::string_view name) {
    DataFileLines file = readDataLines(name);
    week.itemLists[category].setLines(std::move(file.text));
    return std::move(file.origin);
}

template <std::size_t category> std::string itemsText(const Week& week) {
    const ItemList& list = week.itemLists[category];
    if (const TextLines* loaded = list.linesAsLoaded())
        return joinEditorText(*loaded); // a long list is not copied to be written
    return joinEditorText(list.textLines());
}

// The total is the file's first line; an empty file counts as an empty first line.
FileOrigin readRunningTotal(Week& week, WeekAsRead& /*read*/, std::string_view name) {
    DataFileLines file = readDataLines(name);
    const std::vector<std::string>& lines = file.text.lines;
    week.weeklyTotals.loadRunningTotal(readInteger(lines.empty() ? "" : lines.front()));
    week.runningTotalFile = std::move(file.text);
    return std::move(file.origin);
}

// The first line becomes the total; the other lines go back as they were read.
std::string runningTotalText(const Week& week) {
    TextLines lines = week.runningTotalFile;
    std::string total = plainDecimal(week.weeklyTotals.runningTotal());
    if (lines.lines.empty())
        lines.lines.push_back(std::move(total));
    else
        lines.lines.front() = std::move(total);
    return joinEditorText(lines);
}

FileOrigin readWeeklyTotals(Week& week, WeekAsRead& read, std::string_view name) {
    DataFileLines file = readDataLines(name);
    read.weeklyTotals = file.text.lines;
    week.weeklyTotals.loadEntries(std::move(file.text.lines));
    return std::move(file.origin);
}

std::string weeklyTotalsText(const Week& week) {
    return joinListLines(week.weeklyTotals.entries());
}

// What start-up read of a file, as text: the base another program's changes are put together
// with.
using ReadTextOf = std::string (*)(const Week& week, const WeekAsRead& read);

template <std::size_t category>
std::string sheetRead(const Week& /*week*/, const WeekAsRead& read) {
    return read.sheets[category];
}

template <std::size_t category>
std::string itemsRead(const Week& week, const WeekAsRead& /*read*/) {
    return joinEditorText(week.itemLists[category].linesLoaded());
}

std::string runningTotalRead(const Week& week, const WeekAsRead& /*read*/) {
    return joinEditorText(week.runningTotalFile);
}

std::string weeklyTotalsRead(const Week& /*week*/, const WeekAsRead& read) {
    return joinListLines(read.weeklyTotals);
}

// How each file is read into the week, what the close writes of it, and what start-up read of it,
// at its file's place.
struct FileFormat {
    DataFile file;
    ReadInto read;
    TextOf text;
    ReadTextOf textRead;
};

constexpr std::array<FileFormat, dataFiles.size()> formats{{
    {DataFile::IndulgeSheet, readSheet<indulgences.index>, sheetText<indulgences.index>,
     sheetRead<indulgences.index>},
    {DataFile::HealthSheet, readSheet<healthyFood.index>, sheetText<healthyFood.index>,
     sheetRead<healthyFood.index>},
    {DataFile::ExerciseSheet, readSheet<exercises.index>, sheetText<exercises.index>,
     sheetRead<exercises.index>},
    {DataFile::ExerciseItems, readItems<exercises.index>, itemsText<exercises.index>,
     itemsRead<exercises.index>},
    {DataFile::RunningTotal, readRunningTotal, runningTotalText, runningTotalRead},
    {DataFile::HealthItems, readItems<healthyFood.index>, itemsText<healthyFood.index>,
     itemsRead<healthyFood.index>},
    {DataFile::IndulgeItems, readItems<indulgences.index>, itemsText<indulgences.index>,
     itemsRead<indulgences.index>},
    {DataFile::WeeklyTotals, readWeeklyTotals, weeklyTotalsText, weeklyTotalsRead},
}};

constexpr bool formatsInTableOrder() {
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (formats[i].file != dataFiles[i].file)
            return false;
    return true;
}
static_assert(formatsInTableOrder());

constexpr const FileFormat& formatOf(DataFile file) {
    return formats[static_cast<std::size_t>(file)];
}

// The order matters to users' files: the lists are written before the sheets.
constexpr std::array<DataFile, dataFiles.size()> writeOrder{
    DataFile::WeeklyTotals, DataFile::HealthItems, DataFile::IndulgeItems, DataFile::ExerciseItems,
    DataFile::RunningTotal, DataFile::HealthSheet, DataFile::IndulgeSheet, DataFile::ExerciseSheet};

// Whether the file start-up read held exactly this text.
bool holds(const FileOrigin& origin, std::string_view text) {
    return text.size() == origin.size && contentFingerprint(text) == origin.fingerprint;
}

// A file the close leaves as it is may still be the day's backup under another name, which an
// edit in place by another program would change with it: the backup becomes a copy of its own.
void keepBackupsApart(const std::string& entry) {
    struct stat st {};
    if (::stat(entry.c_str(), &st) == 0 && st.st_nlink > 1)
        separateBackupLinks(st);
}

} // namespace

void WeekFiles::load(const SortLines& sortItems, std::chrono::local_seconds now) {
    try {
        readAll(sortItems, now);
    } catch (...) {
        // Whatever was read, the sheets are shown with their rows.
        showSheetRows(week_);
        throw;
    }
}

void WeekFiles::readAll(const SortLines& sortItems, std::chrono::local_seconds now) {
    // A save in place that a kill cut short is completed before any file is read; one that
    // cannot be ends the start-up here, with every file unread.
    startNotices_ = completeInterruptedWrites();
    if (std::optional<std::string> settled = settleConflictCopies(now))
        startNotices_.push_back(std::move(*settled));
    read(DataFile::IndulgeSheet);
    read(DataFile::HealthSheet);
    read(DataFile::ExerciseSheet);
    // The sheets take the rows they are shown with before the items title them, so that marks
    // moving with their items find room.
    showSheetRows(week_);
    read(DataFile::ExerciseItems);
    read(DataFile::RunningTotal);
    titleSheetWithItems(week_, exercises, sortItems);
    read(DataFile::HealthItems);
    titleSheetWithItems(week_, healthyFood, sortItems);
    read(DataFile::IndulgeItems);
    titleSheetWithItems(week_, indulgences, sortItems);
    read(DataFile::WeeklyTotals);
    if (const std::optional<WeekEntry> entry = readWeekEntry())
        week_.weeklyTotals.loadWeekEntry(entry->row, entry->text);
    read_.weekEntry = weekEntryAt(read_.weeklyTotals, week_.weeklyTotals.weekEntry());
}

void WeekFiles::read(DataFile file) {
    origins_[static_cast<std::size_t>(file)] =
        formatOf(file).read(week_, read_, namesOf(file).nameRead);
}

bool WeekFiles::mayWrite(DataFile file) const {
    return origins_[static_cast<std::size_t>(file)] || !dataFileExists(namesOf(file).nameWritten);
}

SaveOutcome WeekFiles::save(std::chrono::local_seconds now) const {
    SaveOutcome outcome;
    BackupOutcome backup = backUpDataFiles(now);
    outcome.backupProblems = std::move(backup.problems);
    outcome.tellBackupMissing =
        !backup.dayKept && firstBackupWarningToday(std::chrono::floor<std::chrono::days>(now));
    MergeRun merges;
    for (DataFile file : writeOrder) {
        try {
            const bool written = write(file, now, outcome, merges);
            // Which entry is the week's goes with the list it names.
            if (file == DataFile::WeeklyTotals)
                writeWeekEntryAfter(written, merges);
        } catch (const Error& failure) {
            outcome.failures.emplace_back(failure.what());
            outcome.allSaved = false;
        }
    }
    outcome.backupsGivenUp = takeBackupsGivenUp();
    return outcome;
}

bool WeekFiles::write(DataFile file, std::chrono::local_seconds now, SaveOutcome& outcome,
                      MergeRun& merges) const {
    if (!mayWrite(file))
        return false;
    const std::string_view name = namesOf(file).nameWritten;
    const std::optional<FileOrigin>& origin = origins_[static_cast<std::size_t>(file)];
    const std::string text = formatOf(file).text(week_);
    if (origin) {
        const FileChange change = changeSince(*origin, name);
        if (change == FileChange::Unchanged && holds(*origin, text)) {
            // Written again, it would only look changed to a sync tool.
            keepBackupsApart(nameToReplace(name, origin));
            return true;
        }
        if (change == FileChange::ContentChanged || change == FileChange::Replaced) {
            if (const std::optional<bool> written = writeMerged(file, name, *origin, text, merges))
                return *written;
            merges.left(file);
        }
        if (std::optional<OutsideChange> outside = checkOutsideChange(*origin, name, now)) {
            outcome.outsideChanges.push_back(*outside);
            // Another program's version that could not be kept is not written over.
            if (outside->change != FileChange::Gone && outside->keptAs.empty()) {
                outcome.allSaved = false;
                return false;
            }
        }
    }
    replaceFileContents(name, text, origin);
    return true;
}

std::optional<bool> WeekFiles::writeMerged(DataFile file, std::string_view name,
                                           const FileOrigin& origin, std::string_view ours,
                                           MergeRun& merges) const {
    const std::string target = nameToReplace(name, origin);
    if (!mayFollow(target))
        return std::nullopt;
    std::string theirs;
    try {
        theirs = readDataFile(target).bytes;
    } catch (const Error&) {
        return std::nullopt; // what cannot be read cannot be merged: it is kept as it is
    }
    const std::string base = formatOf(file).textRead(week_, read_);
    FileVersions versions{.base = base, .ours = ours, .theirs = theirs};
    if (file == DataFile::WeeklyTotals) {
        const WeeklyTotals& totals = week_.weeklyTotals;
        versions.baseWeek = read_.weekEntry;
        versions.ourWeek = weekEntryAt(totals.entries(), totals.weekEntry());
        versions.theirWeek = readWeekEntry();
    }
    const std::optional<std::string> merged = mergeDataFile(file, name, versions, merges);
    if (!merged)
        return std::nullopt;
    if (*merged == theirs) {
        keepBackupsApart(target); // the file holds all the week changed already
        return false;
    }
    replaceFileContents(name, *merged, origin);
    return true;
}

void WeekFiles::writeWeekEntryAfter(bool weeklyTotalsWritten, const MergeRun& merges) const {
    if (merges.weekEntry) {
        // The other side's entry may already be the one the merge gives.
        if (*merges.weekEntry != readWeekEntry())
            writeWeekEntry(*merges.weekEntry);
    } else if (weeklyTotalsWritten) {
        const WeeklyTotals& totals = week_.weeklyTotals;
        writeWeekEntry(weekEntryAt(totals.entries(), totals.weekEntry()));
    }
}

} // namespace vimtally
