/*
 * Two separate merges work here: one counts copies of each line and ignores order, the other
 * aligns each side with the base and walks both lists of changes in step. The ordered merge gets
 * its changes from lineChanges, which trims the common start and end and hands the rest to a table
 * of common subsequences, and it maps the kept base lines before the walk begins. Ranges are half
 * open, and a list of changes must stand in base order, since the map and the walk pass over the
 * base just once. A clash gives up the whole ordered merge, while the counting merge has no such
 * outcome.
 */
#include "record/line_merge.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace vimtally {

Lines mergeListLines(const Lines& base, const Lines& ours, const Lines& theirs) {
    struct Copies {
        long long base = 0, ours = 0, theirs = 0;
    };
    // The keys are views into the three inputs, not copies, so the inputs must stay unchanged
    // until the merge is built.
    std::unordered_map<std::string_view, Copies> copies;
    for (const std::string& line : base)
        ++copies[line].base;
    for (const std::string& line : ours)
        ++copies[line].ours;
    for (const std::string& line : theirs)
        ++copies[line].theirs;
    // How many copies the merge holds beyond ours (or, below zero, fewer). A line both sides
    // added, or both removed, was added or removed once, as far as the further side went.
    std::unordered_map<std::string_view, long long> beyondOurs;
    for (const auto& [line, count] : copies) {
        const long long ourChange = count.ours - count.base;
        const long long theirChange = count.theirs - count.base;
        // Changes in opposite directions add up: with 2 copies in the base, 3 in ours and 1 in
        // theirs, +1 and -1 leave 2, so one copy of ours goes. With 1, 3 and 2 both sides added,
        // the larger change +2 wins, and 3 copies stay.
        long long change = ourChange + theirChange;
        if (ourChange > 0 && theirChange > 0)
            change = std::max(ourChange, theirChange);
        else if (ourChange < 0 && theirChange < 0)
            change = std::min(ourChange, theirChange);
        beyondOurs[line] = std::max(0LL, count.base + change) - count.ours;
    }

    Lines merged;
    merged.reserve(ours.size());
    for (const std::string& line : ours) {
        // Taken by reference so that each copy dropped uses up one removal. The earliest copies in
        // ours go first and the later ones stay.
        long long& beyond = beyondOurs[line];
        if (beyond < 0)
            ++beyond; // the other side removed this copy
        else
            merged.push_back(line);
    }
    // What is still above zero now is owed by theirs; its first copies fill the debt, in the order
    // theirs has them.
    for (const std::string& line : theirs) {
        long long& beyond = beyondOurs[line];
        if (beyond > 0) {
            --beyond;
            merged.push_back(line);
        }
    }
    return merged;
}

namespace {

// Beyond this many line pairs the table of common subsequences would take too much memory.
constexpr std::size_t maxAlignedPairs = 4'000'000;

// Aligns base[first, baseEnd) with side[first, sideEnd) by a longest common subsequence and
// gives the changes between the matched lines.
void alignMiddle(const Lines& base, const Lines& side, std::size_t first, std::size_t baseEnd,
                 std::size_t sideEnd, std::vector<LineChange>& changes) {
    const std::size_t rows = baseEnd - first;
    const std::size_t cols = sideEnd - first;
    // One column and one row more than the lines need stay zero, so the fill below can read past
    // the last line of either side.
    const std::size_t width = cols + 1;
    // common[i * width + j]: the longest common subsequence of base from first + i and side from
    // first + j on.
    std::vector<std::uint32_t> common((rows + 1) * width, 0);
    // Filled from the end backwards, because each cell reads the row below it and the cell to its
    // right.
    for (std::size_t i = rows; i-- > 0;)
        for (std::size_t j = cols; j-- > 0;)
            common[i * width + j] =
                base[first + i] == side[first + j]
                    ? common[(i + 1) * width + j + 1] + 1
                    : std::max(common[(i + 1) * width + j], common[i * width + j + 1]);

    std::size_t i = 0;
    std::size_t j = 0;
    std::optional<LineChange> open;
    // Opens a change at the current place, or does nothing when one is open. It must run before i
    // or j moves on, or the change would miss its first line.
    const auto extend = [&](std::size_t bi, std::size_t sj) {
        if (!open)
            open = LineChange{first + bi, first + bi, first + sj, first + sj};
    };
    // The ends come from i and j as they stand, so at a match this has to run before they step
    // over the matched line.
    const auto close = [&] {
        if (open) {
            open->baseEnd = first + i;
            open->sideEnd = first + j;
            changes.push_back(*open);
            open.reset();
        }
    };
    while (i < rows || j < cols) {
        if (i < rows && j < cols && base[first + i] == side[first + j] &&
            common[i * width + j] == common[(i + 1) * width + j + 1] + 1) {
            close();
            ++i;
            ++j;
        } else if (j == cols ||
                   (i < rows && common[(i + 1) * width + j] >= common[i * width + j + 1])) {
            // On a tie the base line is skipped first. For base a, b and side b, c this drops a,
            // matches b and then adds c, giving the changes [0, 1) to [0, 0) and [2, 2) to [1, 2).
            extend(i, j);
            ++i;
        } else {
            extend(i, j);
            ++j;
        }
    }
    // A change that runs to the end has no match after it to close it.
    close();
}

bool isInsertion(const LineChange& change) {
    return change.baseFirst == change.baseEnd;
}

// Changes of the two sides that cannot both be taken: they touch a common base line, add lines at
// the same place, or one adds lines inside what the other replaced.
bool clash(const LineChange& a, const LineChange& b) {
    // An insertion at the edge of a replaced range passes: one at 2 against [2, 5) fails on 2 < 2,
    // and the two can be taken one after the other.
    if (a.baseFirst < b.baseEnd && b.baseFirst < a.baseEnd)
        return true;
    // Two insertions at one place get past the overlap test, since 3 < 3 is false, yet nothing
    // tells which should come first.
    if (isInsertion(a) && isInsertion(b))
        return a.baseFirst == b.baseFirst;
    const auto inside = [](const LineChange& insertion, const LineChange& other) {
        return isInsertion(insertion) && other.baseFirst < insertion.baseFirst &&
               insertion.baseFirst < other.baseEnd;
    };
    return inside(a, b) || inside(b, a);
}

// The base ranges must be equal, but the side ranges may lie at different indexes. Given both
// ends, std::equal also rejects ranges of different length.
bool sameChange(const LineChange& a, const Lines& ours, const LineChange& b, const Lines& theirs) {
    return a.baseFirst == b.baseFirst && a.baseEnd == b.baseEnd &&
           std::equal(ours.begin() + static_cast<std::ptrdiff_t>(a.sideFirst),
                      ours.begin() + static_cast<std::ptrdiff_t>(a.sideEnd),
                      theirs.begin() + static_cast<std::ptrdiff_t>(b.sideFirst),
                      theirs.begin() + static_cast<std::ptrdiff_t>(b.sideEnd));
}

// For each base line the side kept unchanged, its index in the side.
std::vector<std::optional<std::size_t>> keptPlaces(std::size_t baseSize,
                                                   const std::vector<LineChange>& changes) {
    std::vector<std::optional<std::size_t>> places(baseSize);
    std::size_t basePos = 0;
    std::size_t sidePos = 0;
    const auto keepUpTo = [&](std::size_t end) {
        for (; basePos < end; ++basePos, ++sidePos)
            places[basePos] = sidePos;
    };
    // Between changes base and side advance together; a change moves each to its own end, and the
    // base lines it replaced keep nullopt.
    for (const LineChange& change : changes) {
        keepUpTo(change.baseFirst);
        basePos = change.baseEnd;
        sidePos = change.sideEnd;
    }
    keepUpTo(baseSize);
    return places;
}

} // namespace

std::vector<LineChange> lineChanges(const Lines& base, const Lines& side) {
    std::size_t first = 0;
    while (first < base.size() && first < side.size() && base[first] == side[first])
        ++first;
    std::size_t baseEnd = base.size();
    std::size_t sideEnd = side.size();
    // Stopping at first keeps the common end from claiming lines of the common start. For base a
    // and side a, a the start takes one line, and the second a is left as an insertion at 1.
    while (baseEnd > first && sideEnd > first && base[baseEnd - 1] == side[sideEnd - 1]) {
        --baseEnd;
        --sideEnd;
    }
    std::vector<LineChange> changes;
    if (first == baseEnd && first == sideEnd)
        return changes;
    const std::size_t pairs = (baseEnd - first) * (sideEnd - first);
    // No pairs means that one side of the middle is empty, a plain insertion or removal with
    // nothing to align.
    if (pairs == 0 || pairs > maxAlignedPairs)
        changes.push_back({first, baseEnd, first, sideEnd});
    else
        alignMiddle(base, side, first, baseEnd, sideEnd, changes);
    return changes;
}

std::optional<OrderedMerge> mergeOrderedLines(const Lines& base, const Lines& ours,
                                              const Lines& theirs) {
    const std::vector<LineChange> ourChanges = lineChanges(base, ours);
    const std::vector<LineChange> theirChanges = lineChanges(base, theirs);
    const std::vector<std::optional<std::size_t>> ourKept = keptPlaces(base.size(), ourChanges);
    const std::vector<std::optional<std::size_t>> theirKept = keptPlaces(base.size(), theirChanges);

    OrderedMerge merged;
    merged.ourPlaces.resize(ours.size());
    merged.theirPlaces.resize(theirs.size());
    std::size_t basePos = 0;
    // Both dereferences rely on the walk: a base line reached here lies outside the changes of
    // both sides, so each side has a place for it.
    const auto copyBaseUpTo = [&](std::size_t end) {
        for (; basePos < end; ++basePos) {
            const std::size_t at = merged.lines.size();
            merged.lines.push_back(base[basePos]);
            merged.ourPlaces[*ourKept[basePos]] = at;
            merged.theirPlaces[*theirKept[basePos]] = at;
        }
    };
    const auto take = [&](const LineChange& change, const Lines& side,
                          std::vector<std::optional<std::size_t>>& places) {
        copyBaseUpTo(change.baseFirst);
        for (std::size_t line = change.sideFirst; line < change.sideEnd; ++line) {
            places[line] = merged.lines.size();
            merged.lines.push_back(side[line]);
        }
        // Steps over the replaced base lines without copying them. The other side's places for
        // them stay nullopt, which marks them as dropped.
        basePos = change.baseEnd;
    };

    std::size_t i = 0;
    std::size_t j = 0;
    while (i < ourChanges.size() || j < theirChanges.size()) {
        if (i < ourChanges.size() && j < theirChanges.size()) {
            const LineChange& ourChange = ourChanges[i];
            const LineChange& theirChange = theirChanges[j];
            // Has to come before the clash test, which would reject equal changes for touching the
            // same lines or place.
            if (sameChange(ourChange, ours, theirChange, theirs)) {
                take(ourChange, ours, merged.ourPlaces);
                // Both sides' lines of the change are the same lines, taken once.
                for (std::size_t line = 0; line < theirChange.sideEnd - theirChange.sideFirst;
                     ++line)
                    merged.theirPlaces[theirChange.sideFirst + line] =
                        merged.ourPlaces[ourChange.sideFirst + line];
                merged.takenOnce.push_back(theirChange);
                ++i;
                ++j;
                continue;
            }
            if (clash(ourChange, theirChange))
                return std::nullopt;
            // Without a clash one change ends before the other begins, and the earlier goes first.
            // An insertion at 2 thus comes before a replacement of [2, 5), whichever side made it.
            if (ourChange.baseEnd <= theirChange.baseFirst) {
                take(ourChange, ours, merged.ourPlaces);
                ++i;
            } else {
                take(theirChange, theirs, merged.theirPlaces);
                ++j;
            }
        } else if (i < ourChanges.size()) {
            take(ourChanges[i++], ours, merged.ourPlaces);
        } else {
            take(theirChanges[j++], theirs, merged.theirPlaces);
        }
    }
    // Copies the lines after the last change. For base a, b, c, ours a, x, c and theirs a, b, c, d
    // the result is a, x, c, d, and theirs' places are 0, none, 2, 3.
    copyBaseUpTo(base.size());
    return merged;
}

} // namespace vimtally
