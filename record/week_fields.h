#pragma once

#include "record/score.h"

#include <chrono>
#include <cstdint>

namespace vimtally {

// The main window's own fields besides its controls, in their declared order.
struct WeekFields {
    bool healthArmed = false;
    bool indulgeArmed = false;
    bool exerArmed = false;
    std::chrono::local_seconds startTime{};
    std::array<std::string_view, 8> dayNames{}; // filled at start-up, indexed 1..7
    std::int32_t weekScore = 0;
    std::int32_t runningTotal = 0;
};

// 1 = Sunday, 2 = Monday ... 7 = Saturday.
inline int dayNumber(std::chrono::local_seconds time) {
    const std::chrono::weekday day{std::chrono::floor<std::chrono::days>(time)};
    return static_cast<int>(day.c_encoding()) + 1;
}

} // namespace vimtally
