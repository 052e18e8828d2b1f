#pragma once

#include "record/sheet.h"
#include "record/text_lines.h"
#include "record/totals_merge.h"
#include "storage/week_entry_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vimtally {

// A data file another program (a sync tool bringing the other machine's week, an editor) changed
// while the program ran, put together at the close with what the week changed meanwhile: read is
// what start-up read, ours what the week holds now, theirs the file's bytes now. Each gives the
// text to write, or nullopt when the two changed the same thing differently or the file's text
// cannot be read as its kind.

std::optional<std::string> mergeSheetFile(const Sheet& read, const Sheet& ours,
                                          std::string_view theirs, std::string_view fileName);

std::optional<std::string> mergeItemFile(const TextLines& read, const TextLines& ours,
                                         std::string_view theirs);

struct MergedTotalsFile {
    std::string bytes;
    std::optional<WeekEntry> weekEntry;
    std::int64_t countedTwice = 0; // see MergedWeeklyTotals
};
// theirWeek: the week's entry the other side left beside the file, taken only while its row
// still holds its text.
std::optional<MergedTotalsFile> mergeWeeklyTotalsFile(const WeeklyTotalsCopy& read,
                                                      const WeeklyTotalsCopy& ours,
                                                      std::string_view theirs,
                                                      const std::optional<WeekEntry>& theirWeek);

// The total is the first line; the other lines are the other side's, since the program never
// changes them.
std::optional<std::string> mergeRunningTotalFile(std::int32_t read, std::int32_t ours,
                                                 std::string_view theirs,
                                                 std::int64_t countedTwice);

} // namespace vimtally
