#pragma once

#include "record/line_merge.h"

#include <cstdint>
#include <optional>

namespace vimtally {

// One copy of the weekly totals list: its entries and which of them is the week's.
struct WeeklyTotalsCopy {
    Lines entries;
    std::optional<std::size_t> weekEntry;
};

struct MergedWeeklyTotals {
    Lines entries;
    std::optional<std::size_t> weekEntry;
    // What the entries both sides added or removed alike are worth: counted once in the list,
    // such a change moved both sides' running totals, so the merged total counts it once less.
    std::int64_t countedTwice = 0;
};

// Puts together two copies of the weekly totals changed on their own since base (entries
// appended, deleted, a week's entry replaced): see mergeOrderedLines. The week's entry is ours
// when our week's entry changed since base (a Calculate, or a Delete that began a new week), else
// theirs, wherever it ends up; none when the merge dropped it. Nullopt on a conflict, or when an
// entry changed alike on both sides is no integer, so its worth cannot be taken back.
std::optional<MergedWeeklyTotals> mergeWeeklyTotals(const WeeklyTotalsCopy& base,
                                                    const WeeklyTotalsCopy& ours,
                                                    const WeeklyTotalsCopy& theirs);

// The running total both sides moved on their own from base: base + our change + their change,
// less what both counted alike. Nullopt when that leaves 32 bits.
std::optional<std::int32_t> mergeRunningTotal(std::int32_t base, std::int32_t ours,
                                              std::int32_t theirs, std::int64_t countedTwice);

} // namespace vimtally
