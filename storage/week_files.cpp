#include "storage/week_files.h"

#include "record/error.h"
#include "record/integer_text.h"
#include "record/sheet_rules.h"
#include "record/week.h"
#include "storage/backup_folder.h"
#include "storage/backup_warning.h"
#include "storage/file_io.h"
#include "storage/grid_file.h"
#include "storage/in_place_journal.h"
#include "storage/week_entry_file.h"

namespace vimtally {

namespace {

using ReadInto = FileOrigin (*)(Week& week, std::string_view name);
using WriteFrom = void (*)(const Week& week, std::string_view name,
                           const std::optional<FileOrigin>& readFrom);

template <std::size_t category> FileOrigin readSheet(Week& week, std::string_view name) {
    return loadGrid(week.sheets[category], name);
}

template <std::size_t category>
void writeSheet(const Week& week, std::string_view name,
                const std::optional<FileOrigin>& readFrom) {
    saveGrid(week.sheets[category], name, readFrom);
}

template <std::size_t category> FileOrigin readItems(Week& week, std::string_view name) {
    DataFileLines file = readDataLines(name);
    week.itemLists[category].setLines(std::move(file.text));
    return std::move(file.origin);
}

template <std::size_t category>
void writeItems(const Week& week, std::string_view name,
                const std::optional<FileOrigin>& readFrom) {
    const ItemList& list = week.itemLists[category];
    if (const TextLines* loaded = list.linesAsLoaded())
        writeEditorFile(name, *loaded, readFrom); // a long list is not copied to be written
    else
        writeEditorFile(name, list.textLines(), readFrom);
}

// The total is the file's first line; an empty file counts as an empty first line.
FileOrigin readRunningTotal(Week& week, std::string_view name) {
    DataFileLines file = readDataLines(name);
    const std::vector<std::string>& lines = file.text.lines;
    week.weeklyTotals.loadRunningTotal(readInteger(lines.empty() ? "" : lines.front()));
    week.runningTotalFile = std::move(file.text);
    return std::move(file.origin);
}

// The first line becomes the total; the other lines go back as they were read.
void writeRunningTotal(const Week& week, std::string_view name,
                       const std::optional<FileOrigin>& readFrom) {
    TextLines lines = week.runningTotalFile;
    std::string total = plainDecimal(week.weeklyTotals.runningTotal());
    if (lines.lines.empty())
        lines.lines.push_back(std::move(total));
    else
        lines.lines.front() = std::move(total);
    writeEditorFile(name, lines, readFrom);
}

FileOrigin readWeeklyTotals(Week& week, std::string_view name) {
    DataFileLines file = readDataLines(name);
    week.weeklyTotals.loadEntries(std::move(file.text.lines));
    return std::move(file.origin);
}

void writeWeeklyTotals(const Week& week, std::string_view name,
                       const std::optional<FileOrigin>& readFrom) {
    writeListFile(name, week.weeklyTotals.entries(), readFrom);
}

// How each file is read into the week and written from it, at its file's place.
struct FileFormat {
    DataFile file;
    ReadInto read;
    WriteFrom write;
};

constexpr std::array<FileFormat, dataFiles.size()> formats{{
    {DataFile::IndulgeSheet, readSheet<indulgences.index>, writeSheet<indulgences.index>},
    {DataFile::HealthSheet, readSheet<healthyFood.index>, writeSheet<healthyFood.index>},
    {DataFile::ExerciseSheet, readSheet<exercises.index>, writeSheet<exercises.index>},
    {DataFile::ExerciseItems, readItems<exercises.index>, writeItems<exercises.index>},
    {DataFile::RunningTotal, readRunningTotal, writeRunningTotal},
    {DataFile::HealthItems, readItems<healthyFood.index>, writeItems<healthyFood.index>},
    {DataFile::IndulgeItems, readItems<indulgences.index>, writeItems<indulgences.index>},
    {DataFile::WeeklyTotals, readWeeklyTotals, writeWeeklyTotals},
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

void writeWeekEntryOf(const WeeklyTotals& totals) {
    std::optional<WeekEntry> entry;
    if (const std::optional<std::size_t> row = totals.weekEntry())
        entry = WeekEntry{*row, totals.entries()[*row]};
    writeWeekEntry(entry);
}

} // namespace

void WeekFiles::load(const SortLines& sortItems) {
    try {
        readAll(sortItems);
    } catch (...) {
        // Whatever was read, the sheets are shown with their rows.
        showSheetRows(week_);
        throw;
    }
}

void WeekFiles::readAll(const SortLines& sortItems) {
    // A save in place that a kill cut short is completed before any file is read; one that
    // cannot be ends the start-up here, with every file unread.
    startNotices_ = completeInterruptedWrites();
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
}

void WeekFiles::read(DataFile file) {
    origins_[static_cast<std::size_t>(file)] = formatOf(file).read(week_, namesOf(file).nameRead);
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
    for (DataFile file : writeOrder) {
        try {
            const bool written = write(file, now, outcome);
            // Which entry is the week's goes with the list it names.
            if (written && file == DataFile::WeeklyTotals)
                writeWeekEntryOf(week_.weeklyTotals);
        } catch (const Error& failure) {
            outcome.failures.emplace_back(failure.what());
            outcome.allSaved = false;
        }
    }
    outcome.backupsGivenUp = takeBackupsGivenUp();
    return outcome;
}

bool WeekFiles::write(DataFile file, std::chrono::local_seconds now, SaveOutcome& outcome) const {
    if (!mayWrite(file))
        return false;
    const std::string_view name = namesOf(file).nameWritten;
    const std::optional<FileOrigin>& origin = origins_[static_cast<std::size_t>(file)];
    if (origin) {
        if (std::optional<OutsideChange> change = checkOutsideChange(*origin, name, now)) {
            outcome.outsideChanges.push_back(*change);
            // Another program's version that could not be kept is not written over.
            if (change->change != FileChange::Gone && change->keptAs.empty()) {
                outcome.allSaved = false;
                return false;
            }
        }
    }
    formatOf(file).write(week_, name, origin);
    return true;
}

} // namespace vimtally
