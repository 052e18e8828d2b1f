#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vimtally {

// The weekly totals list, one score text a line, oldest first, and the running total kept beside
// it. The total is never the list's sum: each change moves it by the value it adds or removes.
struct WeeklyTotals {
    std::vector<std::string> entries;
    std::int32_t runningTotal = 0;
};

// Far beyond any real use (one entry a week), small enough that the list stays responsive.
inline constexpr std::size_t maxWeeklyTotals = 1'000'000;

// The running total that adding a week of this score would leave. Throws "Unable to insert a
// line" when the list is full and "Integer overflow" when the total would leave 32 bits.
std::int32_t totalAfterAdding(const WeeklyTotals& totals, std::int32_t score);

// The running total that removing the entry would leave. Throws "List index out of bounds (i)"
// for an index outside the list, "'<text>' is not a valid integer value" for an entry that is not
// an integer, or "Integer overflow".
std::int32_t totalAfterRemoving(const WeeklyTotals& totals, long long index);

// Each change checks first, as above, and changes nothing when it throws.
void addWeekTotal(WeeklyTotals& totals, std::string scoreText, std::int32_t score);
void removeWeekTotal(WeeklyTotals& totals, long long index);
void clearWeekTotals(WeeklyTotals& totals);

} // namespace vimtally
