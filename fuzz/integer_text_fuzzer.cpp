/*
 * Feeds arbitrary bytes to readInteger and aborts through check when the outcome differs from a
 * second reading of the same rules. A refused text must leave a message that quotes it, while an
 * accepted one goes through plainDecimal and must read back as the same value. No state passes
 * from one input to the next.
 */
#include "fuzz_check.h"
#include "record/error.h"
#include "record/integer_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool isDecimal(char c) {
    return c >= '0' && c <= '9';
}

bool isHex(char c) {
    return isDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The last digit stays even if it is zero, so "000" becomes "0" and the conversions below never
// get an empty string, on which they would throw.
std::string_view withoutLeadingZeros(std::string_view digits) {
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    return digits;
}

// The integer rules written out a second time: leading spaces, then either a signed decimal in
// the 32-bit range or an unsigned hexadecimal of at most 32 bits read as two's complement.
std::optional<std::int32_t> referenceInteger(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);

    // A sign before a prefix is refused: "-$5" matches none of these, and the decimal rules then
    // fail on the '$'.
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (!text.starts_with(prefix))
            continue;
        const std::string_view digits = text.substr(prefix.size());
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isHex))
            return std::nullopt;
        const std::string_view significant = withoutLeadingZeros(digits);
        // Counted without leading zeros, eight hex digits are exactly 32 bits, so "$00000000F"
        // passes as 15 and "$FFFFFFFF" becomes -1.
        if (significant.size() > 8)
            return std::nullopt;
        const auto value =
            static_cast<std::uint32_t>(std::stoul(std::string(significant), nullptr, 16));
        return static_cast<std::int32_t>(value);
    }

    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // all_of holds for an empty range, so a lone "-" or only spaces needs the separate test.
    if (text.empty() || !std::all_of(text.begin(), text.end(), isDecimal))
        return std::nullopt;
    const std::string_view significant = withoutLeadingZeros(text);
    // Ten digits, at most 9999999999, fit in 64 bits, so stoll cannot throw and -2147483648 can be
    // formed by negation before the range test.
    if (significant.size() > 10)
        return std::nullopt;
    std::int64_t value = std::stoll(std::string(significant));
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<std::int32_t> value;
    std::string message;
    try {
        value = vimtally::readInteger(text);
    } catch (const vimtally::Error& error) {
        message = error.what();
    }
    // A thrown Error leaves value empty, so this compares acceptance as well as the number.
    check(value == referenceInteger(text), "readInteger follows the integer rules");
    if (!value) {
        const std::string_view suffix = "' is not a valid integer value";
        check(std::string_view(message).ends_with(suffix) ||
                  text.find('\0') != std::string_view::npos,
              "a failure says the text is no integer");
        // what() is a C string, so a text with a NUL is cut there; file lines never hold one.
        if (text.size() <= 4095 && text.find('\0') == std::string_view::npos)
            check(message == "'" + std::string(text) + std::string(suffix),
                  "a failure quotes the whole text");
        return 0;
    }

    const std::string decimal = vimtally::plainDecimal(*value);
    const std::size_t firstDigit = decimal.front() == '-' ? 1 : 0;
    // Only "0" itself may start with a zero; "-0" and "007" both fail.
    check(decimal == "0" || decimal[firstDigit] != '0', "plain decimal has no leading zeros");
    check(vimtally::readInteger(decimal) == *value, "plain decimal reads back as its value");
    return 0;
}
