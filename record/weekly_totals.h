#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vimtally {

// The weekly totals list: one score text a line, oldest first. The running total is kept beside
// it and is never its sum: each operation moves the total by the value it adds or removes.
using WeeklyTotalsList = std::vector<std::string>;

// Far beyond any real use (one entry a week), small enough that the list stays responsive.
inline constexpr std::size_t maxWeeklyTotals = 1'000'000;

// Appends a week's score text and adds its score to the total. Throws, changing nothing,
// "Unable to insert a line" when the list is full and "Integer overflow" when the total would
// leave 32 bits.
void addWeekTotal(WeeklyTotalsList& list, std::int32_t& runningTotal, std::string scoreText,
                  std::int32_t score);

// Subtracts the entry's value from the total and removes the entry. Throws, changing nothing,
// "List index out of bounds (i)" for an index outside the list, "'<text>' is not a valid
// integer value" for an entry that is not an integer, or "Integer overflow".
void removeWeekTotal(WeeklyTotalsList& list, std::int32_t& runningTotal, long long index);

void clearWeekTotals(WeeklyTotalsList& list, std::int32_t& runningTotal);

} // namespace vimtally
