#pragma once

#include "storage/data_files.h"
#include "storage/week_entry_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vimtally {

// One data file in three versions, changed on two sides since a common one: at the close, what
// start-up read (base), what the week holds now (ours) and what another program (a sync tool
// bringing the other machine's week, an editor) left in the file (theirs); at start-up, the
// version a sync tool kept, its conflict copy and the backup both came from.
struct FileVersions {
    std::string_view base;
    std::string_view ours;
    std::string_view theirs;
    // The weekly totals only: which entry is the week's in each version (none where unknown).
    std::optional<WeekEntry> baseWeek = std::nullopt;
    std::optional<WeekEntry> ourWeek = std::nullopt;
    std::optional<WeekEntry> theirWeek = std::nullopt;
};

// What merging one file tells the merges of the files after it: the weekly totals' merge tells the
// running total's. Merge the weekly totals before the running total.
struct MergeRun {
    // The worth of the entries both sides added or removed alike (MergedWeeklyTotals).
    std::int64_t countedTwice = 0;
    // The weekly totals were left as ours: the running total is left too.
    bool weeklyTotalsLeft = false;
    // Once the weekly totals merged: which of the merged entries is the week's.
    std::optional<std::optional<WeekEntry>> weekEntry;

    // A file the caller leaves unmerged, whatever the reason.
    void left(DataFile file) {
        weeklyTotalsLeft = weeklyTotalsLeft || file == DataFile::WeeklyTotals;
    }
};

// The text that holds what both sides changed, each file by its kind: sheets row by row and cell
// by cell, item lists by lines, the weekly totals by entries, the running total as base + our
// change + their change (its other lines theirs'). Theirs, byte for byte, where ours changed
// nothing. Nothing when both changed the same thing differently, or a version cannot be read as
// its kind, and for the running total when the weekly totals were left, so that the two stay
// together; the caller then tells the run (MergeRun::left).
std::optional<std::string> mergeDataFile(DataFile file, std::string_view name,
                                         const FileVersions& versions, MergeRun& run);

} // namespace vimtally
