/*
 * Reads text as a signed 32-bit integer and writes one as plain decimal. The prefix after any
 * leading spaces picks the hexadecimal or the decimal reader, and both give nothing on a stray
 * character or overflow. The throwing form only turns that into an Error.
 */
#include "record/integer_text.h"

#include "record/error.h"
#include "record/messages.h"

namespace vimtally {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::int32_t> readHex(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    // With 64 bits, a value that passed the check can take one more digit without wrapping.
    std::uint64_t value = 0;
    for (char c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + static_cast<unsigned>(d);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    // The 32 bits are kept as they are: FFFFFFFF reads as -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> readDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // The negative side reaches one further, so "-2147483648" is read and "2147483648" is not.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace

std::optional<std::int32_t> tryReadInteger(std::string_view text) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = text.substr(start);
    // Only the decimal reader takes a sign, so "-$5" and "$-5" both give nothing, as does a prefix
    // without digits.
    if (rest.starts_with("0x") || rest.starts_with("0X"))
        return readHex(rest.substr(2));
    if (rest.front() == '$' || rest.front() == 'x' || rest.front() == 'X')
        return readHex(rest.substr(1));
    return readDecimal(rest);
}

std::int32_t readInteger(std::string_view text) {
    if (const auto value = tryReadInteger(text))
        return *value;
    throw Error(messages::notAValidInteger(text));
}

std::string plainDecimal(std::int32_t value) {
    return std::to_string(value);
}

} // namespace vimtally
