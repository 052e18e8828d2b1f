#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vimtally {

// The weekly totals list and the running total kept beside it. The total is a value of its own,
// never the sum of the list: each operation moves it by the value of the entry it adds or removes.
class WeeklyTotals {
public:
    // Far beyond any real use (one entry a week), small enough that the list stays responsive.
    static constexpr std::size_t maxEntries = 1'000'000;

    const std::vector<std::string>& entries() const { return entries_; }
    std::int32_t runningTotal() const { return runningTotal_; }

    void setEntries(std::vector<std::string> entries) { entries_ = std::move(entries); }
    void setRunningTotal(std::int32_t total) { runningTotal_ = total; }

    // Appends a week's score text and adds its score. Throws "Unable to insert a line" when the
    // list is full and "Integer overflow" when the total would leave 32 bits; nothing changes then.
    void addWeek(std::string scoreText, std::int32_t score);

    // Subtracts the entry's value and removes it. Throws, changing nothing, for an index outside
    // the list ("List index out of bounds (i)"), an entry that is not an integer, or overflow.
    void removeEntry(long long index);

    void clear();

private:
    std::vector<std::string> entries_;
    std::int32_t runningTotal_ = 0;
};

} // namespace vimtally
