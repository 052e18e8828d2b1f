#pragma once

#include "record/observers.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vimtally {

// A change to the weekly totals, as its observers hear of it: first that it is about to happen
// (nothing has changed yet), then that it happened.
struct WeeklyTotalsChange {
    enum class Kind {
        EntriesLoaded,      // the whole list, read at start-up
        RunningTotalLoaded, // the total, read at start-up
        WeekAdded,          // an entry at the list's end, and the total with it
        WeekRemoved,        // the entry at row, and its value off the total
        Cleared,            // no entries, and a total of zero
    };
    Kind kind;
    std::size_t row = 0;
};

class WeeklyTotalsObserver {
public:
    virtual void totalsAboutToChange(const WeeklyTotalsChange& change) { (void)change; }
    virtual void totalsChanged(const WeeklyTotalsChange& change) { (void)change; }
    // The totals are being destroyed while this observer still watches them: a fault.
    virtual void totalsDestroyed() {}

protected:
    ~WeeklyTotalsObserver() = default;
};

// Far beyond any real use (one entry a week), small enough that the list stays responsive.
inline constexpr std::size_t maxWeeklyTotals = 1'000'000;

// The weekly totals list, one score text a line, oldest first, and the running total kept beside
// it. The total is never the list's sum: each change moves it by the value it adds or removes.
// Every change is checked first and changes nothing when it throws; only then are observers told.
class WeeklyTotals {
public:
    WeeklyTotals() = default;
    WeeklyTotals(std::vector<std::string> entries, std::int32_t runningTotal)
        : entries_(std::move(entries)), runningTotal_(runningTotal) {}
    WeeklyTotals(const WeeklyTotals&) = default;
    WeeklyTotals& operator=(const WeeklyTotals&) = default;
    ~WeeklyTotals();

    const std::vector<std::string>& entries() const { return entries_; }
    std::int32_t runningTotal() const { return runningTotal_; }

    // Start-up: the list and the total come from separate files and are never reconciled.
    void loadEntries(std::vector<std::string> entries);
    void loadRunningTotal(std::int32_t total);

    // Throws "Unable to insert a line" when the list is full and "Integer overflow" when the total
    // would leave 32 bits.
    void addWeek(std::string scoreText, std::int32_t score);
    // Throws "List index out of bounds (i)" for an index outside the list, "'<text>' is not a
    // valid integer value" for an entry that is not an integer, or "Integer overflow".
    void removeWeek(long long index);
    void clear();

    void addObserver(WeeklyTotalsObserver* observer) { observers_.add(observer); }
    void removeObserver(WeeklyTotalsObserver* observer) { observers_.remove(observer); }

private:
    template <class Change> void change(WeeklyTotalsChange notice, Change apply);

    std::vector<std::string> entries_;
    std::int32_t runningTotal_ = 0;
    Observers<WeeklyTotalsObserver> observers_;
};

} // namespace vimtally
