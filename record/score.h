#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace vimtally {

// "%.6d": at least six digits, zero-filled, a minus sign before the digits; never cut.
std::string scoreText(std::int64_t value);

// Day names indexed by day number, 1 = Sunday to 7 = Saturday; always these English words.
inline constexpr std::array<std::string_view, 8> dayNames = {
    "", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The day number of a local time: 1 = Sunday, 2 = Monday ... 7 = Saturday.
inline int dayNumber(std::chrono::local_seconds time) {
    const std::chrono::weekday day{std::chrono::floor<std::chrono::days>(time)};
    return static_cast<int>(day.c_encoding()) + 1;
}

} // namespace vimtally
