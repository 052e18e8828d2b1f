#include "storage/outside_merge.h"

#include "record/error.h"
#include "record/integer_text.h"
#include "record/sheet_merge.h"
#include "storage/grid_file.h"
#include "storage/text_lines.h"

namespace vimtally {

std::optional<std::string> mergeSheetFile(const Sheet& read, const Sheet& ours,
                                          std::string_view theirs, std::string_view fileName) {
    Sheet theirSheet;
    try {
        readGrid(theirSheet, theirs, fileName);
    } catch (const Error&) {
        return std::nullopt;
    }
    const std::optional<Sheet> merged = mergeSheets(read, ours, theirSheet);
    if (!merged)
        return std::nullopt;
    return gridText(*merged);
}

std::optional<std::string> mergeItemFile(const TextLines& read, const TextLines& ours,
                                         std::string_view theirs) {
    const TextLines theirLines = splitLines(theirs);
    if (ours == read)
        return std::string(theirs);
    // A list the week did not change keeps the other side's line break at the end.
    const bool ourLinesChanged = ours.lines != read.lines;
    return joinEditorText({mergeListLines(read.lines, ours.lines, theirLines.lines),
                           ourLinesChanged ? ours.endsWithBreak : theirLines.endsWithBreak});
}

std::optional<MergedTotalsFile> mergeWeeklyTotalsFile(const WeeklyTotalsCopy& read,
                                                      const WeeklyTotalsCopy& ours,
                                                      std::string_view theirs,
                                                      const std::optional<WeekEntry>& theirWeek) {
    WeeklyTotalsCopy theirTotals{splitLines(theirs).lines, std::nullopt};
    if (theirWeek && theirWeek->row < theirTotals.entries.size() &&
        theirTotals.entries[theirWeek->row] == theirWeek->text)
        theirTotals.weekEntry = theirWeek->row;
    std::optional<MergedWeeklyTotals> merged = mergeWeeklyTotals(read, ours, theirTotals);
    if (!merged)
        return std::nullopt;
    std::optional<WeekEntry> weekEntry;
    if (merged->weekEntry)
        weekEntry = WeekEntry{*merged->weekEntry, merged->entries[*merged->weekEntry]};
    return MergedTotalsFile{joinListLines(merged->entries), std::move(weekEntry),
                            merged->countedTwice};
}

std::optional<std::string> mergeRunningTotalFile(std::int32_t read, std::int32_t ours,
                                                 std::string_view theirs,
                                                 std::int64_t countedTwice) {
    TextLines lines = splitLines(theirs);
    const std::optional<std::int32_t> theirTotal =
        tryReadInteger(lines.lines.empty() ? "" : lines.lines.front());
    if (!theirTotal)
        return std::nullopt;
    const std::optional<std::int32_t> total =
        mergeRunningTotal(read, ours, *theirTotal, countedTwice);
    if (!total)
        return std::nullopt;
    if (lines.lines.empty())
        lines.lines.emplace_back();
    lines.lines.front() = plainDecimal(*total);
    return joinEditorText(lines);
}

} // namespace vimtally
