/*
 * Checks the reading of text as a 32-bit signed integer and the writing of one as plain decimal. A
 * table of accepted texts and a table of rejected ones each go through both readers, so the one
 * that reports an error and the one that returns an optional must agree on each row. Separate
 * tests cover the cut in a long error message and the decimal output.
 */
#include "error_of.h"
#include "record/integer_text.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

struct GoodCase {
    const char* text;
    std::int32_t value;
};

class ReadIntegerAccepts : public ::testing::TestWithParam<GoodCase> {};

TEST_P(ReadIntegerAccepts, Value) {
    EXPECT_EQ(vimtally::readInteger(GetParam().text), GetParam().value);
    EXPECT_EQ(vimtally::tryReadInteger(GetParam().text), GetParam().value);
}

// Hex digits fill the 32 bits as they stand, so $80000000 is the minimum and $FFFFFFFF is -1.
// Leading zeros don't count towards the size: $000000000001 has twelve digits and reads as 1.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadIntegerAccepts,
    ::testing::Values(GoodCase{"0", 0}, GoodCase{"101", 101}, GoodCase{"  101", 101},
                      GoodCase{"007", 7}, GoodCase{"+8", 8}, GoodCase{"-250", -250},
                      GoodCase{"-0", 0}, GoodCase{"   -000020", -20},
                      GoodCase{"2147483647", std::numeric_limits<std::int32_t>::max()},
                      GoodCase{"-2147483648", std::numeric_limits<std::int32_t>::min()},
                      GoodCase{"$10", 16}, GoodCase{"x1f", 31}, GoodCase{"X1F", 31},
                      GoodCase{"0x10", 16}, GoodCase{"0XfF", 255}, GoodCase{"  $A", 10},
                      GoodCase{"$7FFFFFFF", std::numeric_limits<std::int32_t>::max()},
                      GoodCase{"$80000000", std::numeric_limits<std::int32_t>::min()},
                      GoodCase{"$FFFFFFFF", -1}, GoodCase{"$000000000001", 1}));

class ReadIntegerRejects : public ::testing::TestWithParam<const char*> {};

TEST_P(ReadIntegerRejects, QuotingTheWholeText) {
    const std::string text = GetParam();
    EXPECT_EQ(errorOf([&] { vimtally::readInteger(text); }),
              "'" + text + "' is not a valid integer value");
    EXPECT_EQ(vimtally::tryReadInteger(text), std::nullopt);
}

// Spaces may lead but not trail, and a sign never goes with hex. The last text is two literals
// because a hex escape takes in each hex digit after it, so the 1 would join \xA0.
INSTANTIATE_TEST_SUITE_P(Forms, ReadIntegerRejects,
                         ::testing::Values("", " ", "101 ", "\t101", "1,000", "1.5", "+", "-",
                                           "+ 1", "2147483648", "-2147483649",
                                           "99999999999999999999", "-$10", "+$10", "$", "0x", "x",
                                           "$100000000", "$1G", "1e3", "12a", "0x-1",
                                           "\xA0"
                                           "1"));

TEST(ReadInteger, QuotesAtMost4095BytesOfAHugeText) {
    const std::string huge(5000, '9');
    EXPECT_EQ(errorOf([&] { vimtally::readInteger(huge); }),
              "'" + huge.substr(0, 4095) + "...' is not a valid integer value");
}

TEST(PlainDecimal, NoLeadingZerosAndASign) {
    EXPECT_EQ(vimtally::plainDecimal(0), "0");
    EXPECT_EQ(vimtally::plainDecimal(-250), "-250");
    // The minimum has no positive counterpart in 32 bits, so negating it before writing its digits
    // would overflow.
    EXPECT_EQ(vimtally::plainDecimal(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

} // namespace
