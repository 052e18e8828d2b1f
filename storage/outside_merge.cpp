/*
 * Puts two changed versions of a data file together over their common base, giving the merged text
 * or nothing. mergeDataFile picks a merge by the kind of file; the text is parsed, handed to the
 * record layer's merge and turned back into bytes. The MergeRun carries results from the weekly
 * totals to the running total, so those two must come in that order within one run.
 */
#include "storage/outside_merge.h"

#include "record/error.h"
#include "record/integer_text.h"
#include "record/sheet_merge.h"
#include "record/totals_merge.h"
#include "storage/grid_file.h"
#include "storage/text_lines.h"

namespace vimtally {

namespace {

// A text that readGrid rejects becomes nothing here, so one unreadable version ends the merge
// instead of throwing out of it.
std::optional<Sheet> sheetOf(std::string_view text, std::string_view name) {
    Sheet sheet;
    try {
        readGrid(sheet, text, name);
    } catch (const Error&) {
        return std::nullopt;
    }
    return sheet;
}

bool sameCells(const Sheet& a, const Sheet& b) {
    // Equal counts first, so that the row numbers of a are valid in b too.
    if (a.rowCount() != b.rowCount() || a.colCount() != b.colCount())
        return false;
    for (int row = 0; row < a.rowCount(); ++row)
        if (a.row(row) != b.row(row))
            return false;
    return true;
}

std::optional<std::string> mergeSheetFile(std::string_view name, const FileVersions& versions) {
    const std::optional<Sheet> base = sheetOf(versions.base, name);
    const std::optional<Sheet> ours = sheetOf(versions.ours, name);
    const std::optional<Sheet> theirs = sheetOf(versions.theirs, name);
    if (!base || !ours || !theirs)
        return std::nullopt;
    const std::optional<Sheet> merged = mergeSheets(*base, *ours, *theirs);
    if (!merged)
        return std::nullopt;
    // Compared by cells, since gridText may spell the same sheet differently; returning their
    // bytes lets WeekFiles::writeMerged see that nothing needs writing.
    if (sameCells(*merged, *theirs))
        return std::string(versions.theirs);
    return gridText(*merged);
}

std::optional<std::string> mergeItemFile(const FileVersions& versions) {
    const TextLines base = splitLines(versions.base);
    const TextLines ours = splitLines(versions.ours);
    const TextLines theirs = splitLines(versions.theirs);
    // Joining would turn a lone LF into CR LF, so an unchanged list returns their bytes untouched.
    if (ours == base)
        return std::string(versions.theirs);
    // A list whose lines ours left alone keeps the other side's line break at the end.
    const bool ourLinesChanged = ours.lines != base.lines;
    // If ours only dropped the final break, as from "a\r\n" to "a", the lines are equal and theirs
    // decides how the text ends.
    return joinEditorText({mergeListLines(base.lines, ours.lines, theirs.lines),
                           ourLinesChanged ? ours.endsWithBreak : theirs.endsWithBreak});
}

std::optional<std::string> mergeWeeklyTotalsFile(const FileVersions& versions, MergeRun& run) {
    // The recorded week entry counts only while its row still holds its text: row 3 in a list of
    // three entries gives none.
    const auto copyOf = [](std::string_view text, const std::optional<WeekEntry>& week) {
        WeeklyTotalsCopy copy{splitLines(text).lines, std::nullopt};
        copy.weekEntry = weekEntryRow(week, copy.entries);
        return copy;
    };
    const std::optional<MergedWeeklyTotals> merged = mergeWeeklyTotals(
        copyOf(versions.base, versions.baseWeek), copyOf(versions.ours, versions.ourWeek),
        copyOf(versions.theirs, versions.theirWeek));
    if (!merged)
        return std::nullopt;
    // The run is changed only after a successful merge. The assignment to weekEntry fills the
    // outer optional even when the week has no entry, which tells writeWeekEntryAfter that a merge
    // took place.
    run.countedTwice += merged->countedTwice;
    run.weekEntry = weekEntryAt(merged->entries, merged->weekEntry);
    return joinListLines(merged->entries);
}

// The total is the first line; an empty text counts as an empty first line.
std::optional<std::int32_t> runningTotalIn(const TextLines& text) {
    return tryReadInteger(text.lines.empty() ? "" : text.lines.front());
}

std::optional<std::string> mergeRunningTotalFile(const FileVersions& versions,
                                                 const MergeRun& run) {
    if (run.weeklyTotalsLeft)
        return std::nullopt;
    TextLines theirs = splitLines(versions.theirs);
    const std::optional<std::int32_t> baseTotal = runningTotalIn(splitLines(versions.base));
    const std::optional<std::int32_t> ourTotal = runningTotalIn(splitLines(versions.ours));
    const std::optional<std::int32_t> theirTotal = runningTotalIn(theirs);
    if (!baseTotal || !ourTotal || !theirTotal)
        return std::nullopt;
    // With totals of 10 in the base, 15 in ours and 12 in theirs, and nothing counted twice, the
    // result is 17.
    const std::optional<std::int32_t> total =
        mergeRunningTotal(*baseTotal, *ourTotal, *theirTotal, run.countedTwice);
    if (!total)
        return std::nullopt;
    if (*total == *theirTotal)
        return std::string(versions.theirs);
    // An empty file has no line to overwrite, and front() on an empty list is undefined.
    if (theirs.lines.empty())
        theirs.lines.emplace_back();
    theirs.lines.front() = plainDecimal(*total);
    return joinEditorText(theirs);
}

} // namespace

// Only the weekly totals' merge writes to run; the running total's merge just reads it.
std::optional<std::string> mergeDataFile(DataFile file, std::string_view name,
                                         const FileVersions& versions, MergeRun& run) {
    switch (file) {
    case DataFile::HealthSheet:
    case DataFile::IndulgeSheet:
    case DataFile::ExerciseSheet:
        return mergeSheetFile(name, versions);
    case DataFile::HealthItems:
    case DataFile::IndulgeItems:
    case DataFile::ExerciseItems:
        return mergeItemFile(versions);
    case DataFile::WeeklyTotals:
        return mergeWeeklyTotalsFile(versions, run);
    case DataFile::RunningTotal:
        return mergeRunningTotalFile(versions, run);
    }
    return std::nullopt;
}

} // namespace vimtally
