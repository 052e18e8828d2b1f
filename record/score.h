#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vimtally {

// "%.6d": at least six digits, zero-filled, a minus sign before the digits; never cut.
std::string scoreText(std::int64_t value);

// Day names indexed by day number, 1 = Sunday to 7 = Saturday; always these English words.
inline constexpr std::array<std::string_view, 8> dayNames = {
    "", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Day number from an ISO weekday (1 = Monday ... 7 = Sunday).
constexpr int dayNumberFromIsoWeekday(int isoWeekday) {
    return isoWeekday % 7 + 1;
}

} // namespace vimtally
