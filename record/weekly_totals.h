#pragma once

#include "record/observers.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
        WeekReplaced,       // the entry at row rescored, the total moved by the difference
        WeeksRestored,      // count entries back from row on, a Delete or Clear taken back
    };
    Kind kind;
    std::size_t row = 0;
    std::size_t count = 1;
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
//
// The week's entry is the one the current week's Calculate put in the list: a week runs from one
// Delete of the marks to the next, and is counted once however often it is calculated. It
// follows its entry as other entries come and go, and is forgotten when its entry leaves.
//
// A Delete or Clear of the list by hand can be taken back, the latest first, running total
// included, until the program closes.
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

    // Calculate: the week joins the list when its score is above zero. When the week has its
    // entry already, that entry takes the new score and the total moves by the difference; a
    // score of zero or below then takes the entry out. Throws as addWeek does, and
    // "'<text>' is not a valid integer value" for a week's entry no longer an integer.
    void keepWeek(std::string scoreText, std::int32_t score);
    // The entry the week's Calculate made, if it is still in the list.
    std::optional<std::size_t> weekEntry() const { return weekEntry_; }
    // Start-up: the week's entry as the last close left it, taken only while that row still
    // holds that text.
    void loadWeekEntry(std::size_t row, std::string_view text);
    // Delete of the marks: a new week begins, with no entry yet.
    void beginNewWeek() { weekEntry_.reset(); }

    bool canTakeBack() const { return !takenAway_.empty(); }
    // Puts back what the latest Delete or Clear took, where it was, and moves the total by it.
    // Throws "Integer overflow" when the total would leave 32 bits and "Unable to insert a line"
    // when the list would grow past its bound; either changes nothing.
    void takeBack();

    void addObserver(WeeklyTotalsObserver* observer) { observers_.add(observer); }
    void removeObserver(WeeklyTotalsObserver* observer) { observers_.remove(observer); }

private:
    template <class Change> void change(WeeklyTotalsChange notice, Change apply);

    // What one Delete or Clear took: the entries from row on, the total they took with them,
    // and where among them the week's entry stood.
    struct TakenAway {
        std::size_t row;
        std::vector<std::string> entries;
        std::int64_t total;
        std::optional<std::size_t> weekEntry;
    };

    std::vector<std::string> entries_;
    std::int32_t runningTotal_ = 0;
    std::optional<std::size_t> weekEntry_;
    std::vector<TakenAway> takenAway_;
    Observers<WeeklyTotalsObserver> observers_;
};

} // namespace vimtally
