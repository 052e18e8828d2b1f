/*
 * Merges two copies of the weekly totals list and the running totals that go with them.
 * mergeWeeklyTotals leaves the lines to mergeOrderedLines, then works out which line is the week's
 * entry and how much value both sides counted alike. That amount must be passed on to
 * mergeRunningTotal, which would otherwise add the shared changes twice.
 */
#include "record/totals_merge.h"

#include "record/integer_text.h"

#include <limits>

namespace vimtally {

namespace {

// Whether the side's week entry is another than base's: a Calculate or a Delete since.
bool weekEntryMoved(const WeeklyTotalsCopy& base, const WeeklyTotalsCopy& side) {
    if (!base.weekEntry || !side.weekEntry)
        return base.weekEntry.has_value() != side.weekEntry.has_value();
    const std::vector<LineChange> changes = lineChanges(base.entries, side.entries);
    std::size_t shift = 0; // how far side's lines stand from base's before the entry
    for (const LineChange& change : changes) {
        if (change.baseEnd <= *base.weekEntry) {
            shift = change.sideEnd - change.baseEnd;
            continue;
        }
        if (change.baseFirst <= *base.weekEntry)
            return true; // the entry itself changed
        break;
    }
    // Computed as unsigned: the side may stand before base, and the sum wraps back.
    return *base.weekEntry + shift != *side.weekEntry;
}

// An empty range is worth 0, so a pure addition removes nothing and a pure deletion adds nothing.
std::optional<std::int64_t> worth(const Lines& lines, std::size_t first, std::size_t end) {
    std::int64_t sum = 0;
    for (std::size_t line = first; line < end; ++line) {
        const std::optional<std::int32_t> value = tryReadInteger(lines[line]);
        if (!value)
            return std::nullopt;
        sum += *value;
    }
    return sum;
}

} // namespace

std::optional<MergedWeeklyTotals> mergeWeeklyTotals(const WeeklyTotalsCopy& base,
                                                    const WeeklyTotalsCopy& ours,
                                                    const WeeklyTotalsCopy& theirs) {
    std::optional<OrderedMerge> lines =
        mergeOrderedLines(base.entries, ours.entries, theirs.entries);
    if (!lines)
        return std::nullopt;
    MergedWeeklyTotals merged;
    for (const LineChange& change : lines->takenOnce) {
        const std::optional<std::int64_t> added =
            worth(theirs.entries, change.sideFirst, change.sideEnd);
        const std::optional<std::int64_t> removed =
            worth(base.entries, change.baseFirst, change.baseEnd);
        if (!added || !removed)
            return std::nullopt;
        // An entry of 50 replaced by 80 on both sides adds 30 here.
        merged.countedTwice += *added - *removed;
    }
    // A change of ours wins even when it left us without a week's entry: the merged one then stays
    // empty, whatever theirs has.
    if (weekEntryMoved(base, ours)) {
        if (ours.weekEntry)
            merged.weekEntry = lines->ourPlaces[*ours.weekEntry];
    } else if (theirs.weekEntry) {
        merged.weekEntry = lines->theirPlaces[*theirs.weekEntry];
    }
    merged.entries = std::move(lines->lines);
    return merged;
}

std::optional<std::int32_t> mergeRunningTotal(std::int32_t base, std::int32_t ours,
                                              std::int32_t theirs, std::int64_t countedTwice) {
    // With base 500 and both sides at 600 through the same new entry of 100, this gives 600 + 600
    // - 500 - 100 = 600. The sum is taken in 64 bits so that the range can be checked before
    // narrowing.
    const std::int64_t total = std::int64_t{ours} + theirs - base - countedTwice;
    if (total < std::numeric_limits<std::int32_t>::min() ||
        total > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(total);
}

} // namespace vimtally
