/*
 * Keeps score texts, a running total and the row of the current week's entry in step as entries
 * come, go and are rescored. Adding, removing and rescoring work out the new total first, so that
 * a refusal throws before anything moves; change then makes the assignments between two notices to
 * the observers. removeWeek and clear push what they took on a stack that takeBack pops.
 */
#include "record/weekly_totals.h"

#include "record/error.h"
#include "record/integer_text.h"
#include "record/messages.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace vimtally {

namespace {

using Kind = WeeklyTotalsChange::Kind;

// Sums arrive in 64 bits, so 2147483647 + 1 gets here intact and throws instead of wrapping.
std::int32_t checkedTotal(std::int64_t total) {
    if (total < std::numeric_limits<std::int32_t>::min() ||
        total > std::numeric_limits<std::int32_t>::max())
        throw Error(std::string(messages::integerOverflow));
    return static_cast<std::int32_t>(total);
}

} // namespace

WeeklyTotals::~WeeklyTotals() {
    observers_.notifyDestroyed([](WeeklyTotalsObserver& observer) { observer.totalsDestroyed(); });
}

template <class Change> void WeeklyTotals::change(WeeklyTotalsChange notice, Change apply) {
    observers_.notify(
        [&notice](WeeklyTotalsObserver& observer) { observer.totalsAboutToChange(notice); });
    apply();
    observers_.notify(
        [&notice](WeeklyTotalsObserver& observer) { observer.totalsChanged(notice); });
}

void WeeklyTotals::loadEntries(std::vector<std::string> entries) {
    change({Kind::EntriesLoaded}, [&] {
        entries_ = std::move(entries);
        // The week's row and the taken records refer to the old list; loadWeekEntry must come
        // after this call, or its row is lost.
        weekEntry_.reset();
        takenAway_.clear();
    });
}

void WeeklyTotals::loadWeekEntry(std::size_t row, std::string_view text) {
    if (row < entries_.size() && entries_[row] == text)
        weekEntry_ = row;
}

void WeeklyTotals::loadRunningTotal(std::int32_t total) {
    change({Kind::RunningTotalLoaded}, [&] { runningTotal_ = total; });
}

void WeeklyTotals::addWeek(std::string scoreText, std::int32_t score) {
    if (entries_.size() >= maxWeeklyTotals)
        throw Error(std::string(messages::unableToInsertLine));
    const std::int32_t total = checkedTotal(std::int64_t{runningTotal_} + score);
    change({Kind::WeekAdded, entries_.size()}, [&] {
        entries_.push_back(std::move(scoreText));
        runningTotal_ = total;
    });
}

void WeeklyTotals::removeWeek(long long index) {
    if (index < 0 || index >= static_cast<long long>(entries_.size()))
        throw Error(messages::listIndexOutOfBounds(index));
    const auto row = static_cast<std::size_t>(index);
    const std::int32_t total =
        checkedTotal(std::int64_t{runningTotal_} - readInteger(entries_[row]));
    // The difference of the totals is the entry's value: 50 with an entry of 12 leaves 38 and
    // records 12. The text is copied before the erase destroys it.
    TakenAway taken{row, {entries_[row]}, std::int64_t{runningTotal_} - total, std::nullopt};
    if (weekEntry_ == row)
        taken.weekEntry = 0;
    change({Kind::WeekRemoved, row}, [&] {
        entries_.erase(entries_.begin() + index);
        runningTotal_ = total;
        // With the week's entry at row 4, removing row 1 moves it to 3, and removing row 4 leaves
        // the week without one.
        if (weekEntry_ == row)
            weekEntry_.reset();
        else if (weekEntry_ && *weekEntry_ > row)
            --*weekEntry_;
        takenAway_.push_back(std::move(taken));
    });
}

void WeeklyTotals::clear() {
    // Clearing what is clear already leaves nothing to take back.
    if (entries_.empty() && runningTotal_ == 0)
        return;
    // The total is recorded as it stands, not summed from the entries, so an empty list with a
    // total of 40 can be taken back too.
    TakenAway taken{0, entries_, runningTotal_, weekEntry_};
    change({Kind::Cleared}, [&] {
        entries_.clear();
        runningTotal_ = 0;
        weekEntry_.reset();
        takenAway_.push_back(std::move(taken));
    });
}

void WeeklyTotals::keepWeek(std::string scoreText, std::int32_t score) {
    if (!weekEntry_) {
        if (score <= 0)
            return;
        addWeek(std::move(scoreText), score);
        weekEntry_ = entries_.size() - 1;
        return;
    }
    const std::size_t row = *weekEntry_;
    const std::int32_t counted = readInteger(entries_[row]);
    if (score > 0) {
        // A total of 50 with 12 counted and a new score of 15 becomes 53.
        const std::int32_t total =
            checkedTotal(std::int64_t{runningTotal_} + std::int64_t{score} - counted);
        change({Kind::WeekReplaced, row}, [&] {
            entries_[row] = std::move(scoreText);
            runningTotal_ = total;
        });
        return;
    }
    // Nothing goes on takenAway_ here, so takeBack cannot bring this entry back.
    const std::int32_t total = checkedTotal(std::int64_t{runningTotal_} - counted);
    change({Kind::WeekRemoved, row}, [&] {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(row));
        runningTotal_ = total;
        weekEntry_.reset();
    });
}

void WeeklyTotals::takeBack() {
    if (takenAway_.empty())
        return;
    // Both checks precede the pop, so a refused record stays on the stack for another try.
    if (entries_.size() + takenAway_.back().entries.size() > maxWeeklyTotals)
        throw Error(std::string(messages::unableToInsertLine));
    const std::int32_t total = checkedTotal(std::int64_t{runningTotal_} + takenAway_.back().total);
    TakenAway taken = std::move(takenAway_.back());
    takenAway_.pop_back();
    // The list may have shrunk since: row 5 taken from 6 entries, then the week's entry dropped by
    // keepWeek, leaves 4, so the record goes in at row 4, the end.
    const std::size_t row = std::min(taken.row, entries_.size());
    const std::size_t count = taken.entries.size();
    change({Kind::WeeksRestored, row, count}, [&] {
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(row),
                        std::make_move_iterator(taken.entries.begin()),
                        std::make_move_iterator(taken.entries.end()));
        runningTotal_ = total;
        // Rows restored at or before the week's entry push it down: entry 2, with 3 rows restored
        // at 1, becomes 5.
        if (weekEntry_ && *weekEntry_ >= row)
            *weekEntry_ += count;
        else if (!weekEntry_ && taken.weekEntry)
            weekEntry_ = row + *taken.weekEntry;
    });
}

} // namespace vimtally
