/*
 * Formats a score as text by padding the digits of its magnitude before the sign goes on, so -50
 * gives "-000050".
 */
#include "record/score.h"

namespace vimtally {

std::string scoreText(std::int64_t value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    if (digits.size() < 6)
        digits.insert(0, 6 - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

} // namespace vimtally
