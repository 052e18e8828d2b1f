#pragma once

#include "record/sheet_rules.h"
#include "record/week_rules.h"
#include "storage/data_files.h"
#include "storage/file_origin.h"
#include "storage/outside_change.h"
#include "storage/outside_merge.h"
#include "storage/week_entry_file.h"

#include <array>
#include <bitset>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vimtally {

struct Week;

// What a close did, for the user to be told.
struct SaveOutcome {
    // Files another program changed while the program ran, in the order written.
    std::vector<OutsideChange> outsideChanges;
    // One message for each file that could not be written, in the order written.
    std::vector<std::string> failures;
    // What the day's backup could not do; none of it stops the save.
    std::vector<std::string> backupProblems;
    // Today's backup is missing or lacks a file, and the user has not heard so today.
    bool tellBackupMissing = false;
    // The backup day folders the save took old versions from to find room for the files.
    std::vector<std::string> backupsGivenUp;
    // Whether every file that was to be written was written.
    bool allSaved = true;
};

// What start-up read of the week that the week itself does not keep, for the close to put another
// program's changes together with the week's: the sheets' texts, the weekly totals and which of
// them was the week's. (The item lists keep the lines they loaded, and the running total file's
// lines are kept as read.)
struct WeekAsRead {
    std::array<std::string, categories.size()> sheets;
    std::vector<std::string> weeklyTotals;
    std::optional<WeekEntry> weekEntry;
};

// The week's eight data files in the current directory: start-up reads them into the week, the
// close writes the week back, each to the very file start-up read. A file another program changed
// meanwhile is put together with the week's changes (outside_merge.h): one the week did not change
// is left as the other program made it.
class WeekFiles {
public:
    explicit WeekFiles(Week& week) : week_(week) {}

    // Completes a write in place that a killed close left journalled, settles the copies a sync
    // tool left of the files (conflict_copies.h), then reads the files in the start-up order,
    // each item list sorted into its sheet's row titles right after it is read, and which entry
    // of the weekly totals is the week's. The first file that cannot be read throws and ends the
    // reading: it and the files after it stay unread, and the close leaves them as they are.
    // Either way the sheets end with the rows they are shown with.
    void load(const SortLines& sortItems, std::chrono::local_seconds now);

    // What the start-up must tell besides: a save cut short whose file was written since, the
    // sync tool's copies settled.
    const std::vector<std::string>& startNotices() const { return startNotices_; }

    // Keeps the day's backup, then writes the week in the shut-down order: every file that was
    // read (or does not exist yet), one that cannot be written not stopping the others. A file
    // another program changed meanwhile gets what both changed, and is not written when that is
    // what it holds; where both changed the same thing differently, the week's version is
    // written, the other kept in the backup folder first, and not written over when that cannot
    // be done.
    SaveOutcome save(std::chrono::local_seconds now) const;

private:
    void readAll(const SortLines& sortItems, std::chrono::local_seconds now);
    void read(DataFile file);
    // Whether the file was written.
    bool write(DataFile file, std::chrono::local_seconds now, SaveOutcome& outcome,
               MergeRun& merges) const;
    // The file as another program left it put together with ours, the text the week would
    // write: whether the merge was written (not when the file holds it already); nullopt when
    // both changed the same thing differently or the file cannot be read as its kind.
    std::optional<bool> writeMerged(DataFile file, std::string_view name, const FileOrigin& origin,
                                    std::string_view ours, MergeRun& merges) const;
    // Which entry of the weekly totals is the week's, kept beside them once they are settled.
    void writeWeekEntryAfter(bool weeklyTotalsWritten, const MergeRun& merges) const;
    // A file that exists but was not read is never written over with what was never loaded.
    bool mayWrite(DataFile file) const;

    Week& week_;
    // What start-up read of each file: where it came from and what it held.
    std::array<std::optional<FileOrigin>, dataFiles.size()> origins_;
    WeekAsRead read_;
    std::vector<std::string> startNotices_;
};

} // namespace vimtally
