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

void addWeekTotal(WeeklyTotalsList& list, std::int32_t& runningTotal, std::string scoreText,
                  std::int32_t score) {
    if (list.size() >= maxWeeklyTotals)
        throw Error(std::string(messages::unableToInsertLine));
    const std::int32_t total = checkedTotal(std::int64_t{runningTotal} + score);
    list.push_back(std::move(scoreText));
    runningTotal = total;
}

void removeWeekTotal(WeeklyTotalsList& list, std::int32_t& runningTotal, long long index) {
    if (index < 0 || index >= static_cast<long long>(list.size()))
        throw Error(messages::listIndexOutOfBounds(index));
    const std::int32_t value = readInteger(list[static_cast<std::size_t>(index)]);
    runningTotal = checkedTotal(std::int64_t{runningTotal} - value);
    list.erase(list.begin() + index);
}

void clearWeekTotals(WeeklyTotalsList& list, std::int32_t& runningTotal) {
    list.clear();
    runningTotal = 0;
}

} // namespace vimtally
