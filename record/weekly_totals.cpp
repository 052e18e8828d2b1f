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

std::int32_t totalAfterAdding(const WeeklyTotals& totals, std::int32_t score) {
    if (totals.entries.size() >= maxWeeklyTotals)
        throw Error(std::string(messages::unableToInsertLine));
    return checkedTotal(std::int64_t{totals.runningTotal} + score);
}

std::int32_t totalAfterRemoving(const WeeklyTotals& totals, long long index) {
    if (index < 0 || index >= static_cast<long long>(totals.entries.size()))
        throw Error(messages::listIndexOutOfBounds(index));
    const std::int32_t value = readInteger(totals.entries[static_cast<std::size_t>(index)]);
    return checkedTotal(std::int64_t{totals.runningTotal} - value);
}

void addWeekTotal(WeeklyTotals& totals, std::string scoreText, std::int32_t score) {
    const std::int32_t total = totalAfterAdding(totals, score);
    totals.entries.push_back(std::move(scoreText));
    totals.runningTotal = total;
}

void removeWeekTotal(WeeklyTotals& totals, long long index) {
    const std::int32_t total = totalAfterRemoving(totals, index);
    totals.entries.erase(totals.entries.begin() + index);
    totals.runningTotal = total;
}

void clearWeekTotals(WeeklyTotals& totals) {
    totals.entries.clear();
    totals.runningTotal = 0;
}

} // namespace vimtally
