#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vimtally {

// Two copies of one list of lines, each changed on its own since a common version (the base),
// put together. Used when a data file kept in sync on two machines was changed on both.

using Lines = std::vector<std::string>;

// An item list is a set of names whose order the next start sorts anew: every line either side
// added is kept, every line either side removed goes (counted per copy of a repeated line; a
// line both sides added is added once), ours in our order and the other side's additions after
// them. Never conflicts.
Lines mergeListLines(const Lines& base, const Lines& ours, const Lines& theirs);

// One side's change to the base: the base's lines [baseFirst, baseEnd) replaced by the side's
// lines [sideFirst, sideEnd).
struct LineChange {
    std::size_t baseFirst = 0;
    std::size_t baseEnd = 0;
    std::size_t sideFirst = 0;
    std::size_t sideEnd = 0;
    friend bool operator==(const LineChange&, const LineChange&) = default;
};

// The changes that make side out of base, in order and apart, each as small as a longest common
// subsequence makes it. A difference too large to align line by line (beyond a few million line
// pairs) comes as one change over all of it, which is never wrong, only coarse.
std::vector<LineChange> lineChanges(const Lines& base, const Lines& side);

// A list whose order matters (the weekly totals) put together change by change: a change made on
// one side only is taken, the same change made on both sides is taken once, and changes of both
// sides that touch the same base lines, or add lines at the same place, are a conflict (nullopt).
// Also tells where each of ours' and theirs' lines ended up, or that it was dropped.
struct OrderedMerge {
    Lines lines;
    // For each line of ours (and of theirs), its index in lines; nullopt for one dropped.
    std::vector<std::optional<std::size_t>> ourPlaces;
    std::vector<std::optional<std::size_t>> theirPlaces;
    // The changes both sides made alike and that were taken once, as theirs.
    std::vector<LineChange> takenOnce;
};
std::optional<OrderedMerge> mergeOrderedLines(const Lines& base, const Lines& ours,
                                              const Lines& theirs);

} // namespace vimtally
