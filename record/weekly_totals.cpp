#include "record/weekly_totals.h"

#include "record/error.h"
#include "record/integer_text.h"
#include "record/messages.h"

#include <limits>

namespace vimtally {

namespace {

using Kind = WeeklyTotalsChange::Kind;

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
    change({Kind::EntriesLoaded}, [&] { entries_ = std::move(entries); });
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
    change({Kind::WeekRemoved, row}, [&] {
        entries_.erase(entries_.begin() + index);
        runningTotal_ = total;
    });
}

void WeeklyTotals::clear() {
    change({Kind::Cleared}, [&] {
        entries_.clear();
        runningTotal_ = 0;
    });
}

} // namespace vimtally
