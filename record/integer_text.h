#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vimtally {

// Reads a whole text as a signed 32-bit integer: leading spaces (code 32 only), an optional
// sign and decimal digits in range, or an unsigned hexadecimal form ("$", "x", "X", "0x", "0X"
// then up to 32 bits of hex digits, taken as two's complement). Anything else, trailing spaces
// included, throws Error("'<text>' is not a valid integer value").
std::int32_t readInteger(std::string_view text);

// The same reading without the error, for those that only ask whether a text is a number.
std::optional<std::int32_t> tryReadInteger(std::string_view text);

// Plain decimal: no leading zeros, a minus sign when negative.
std::string plainDecimal(std::int32_t value);

} // namespace vimtally
