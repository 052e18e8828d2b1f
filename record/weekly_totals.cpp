#include "record/weekly_totals.h"

#include "record/error.h"
#include "record/integer_text.h"
#include "record/messages.h"

#include <limits>

namespace vimtally {

namespace {

std::int32_t checkedTotal(std::int64_t total) {
    if (total < std::numeric_limits<std::int32_t>::min() ||
        total > std::numeric_limits<std::int32_t>::max())
        throw Error(std::string(messages::integerOverflow));
    return static_cast<std::int32_t>(total);
}

} // namespace

void WeeklyTotals::addWeek(std::string scoreText, std::int32_t score) {
    if (entries_.size() >= maxEntries)
        throw Error(std::string(messages::unableToInsertLine));
    const std::int32_t total = checkedTotal(std::int64_t{runningTotal_} + score);
    entries_.push_back(std::move(scoreText));
    runningTotal_ = total;
}

void WeeklyTotals::removeEntry(long long index) {
    if (index < 0 || index >= static_cast<long long>(entries_.size()))
        throw Error(messages::listIndexOutOfBounds(index));
    const std::int32_t value = readInteger(entries_[static_cast<std::size_t>(index)]);
    runningTotal_ = checkedTotal(std::int64_t{runningTotal_} - value);
    entries_.erase(entries_.begin() + index);
}

void WeeklyTotals::clear() {
    entries_.clear();
    runningTotal_ = 0;
}

} // namespace vimtally
