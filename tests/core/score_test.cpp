/*
 * Checks three small text and date rules by tables of values: how a score is written, which number
 * a day of the week has, and when a message gets a full stop. None of them needs a file or state
 * shared between tests.
 */
#include "record/error.h"
#include "record/score.h"

#include <gtest/gtest.h>

namespace {

// The sign comes on top of the six digits, so -20 takes seven characters. Six is a least width:
// 1000000 is written in full, and both ends of the signed 32-bit range are tried.
TEST(ScoreText, ZeroFilledToSixDigitsWithTheSignFirst) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "000000"},
        {150, "000150"},
        {-20, "-000020"},
        {-50, "-000050"},
        {999999, "999999"},
        {1000000, "1000000"},
        {-1000000, "-1000000"},
        {1000040, "1000040"},
        {2147483647, "2147483647"},
        {-2147483648LL, "-2147483648"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(vimtally::scoreText(value), text) << value;
}

// The number is used as an index into dayNames, with Sunday at 1. The following Sunday has to come
// back to 1 and not go on to 8.
TEST(DayNumber, SundayIsOneSaturdayIsSeven) {
    using namespace std::chrono;
    // 2024-06-02 was a Sunday.
    const local_days sunday{year{2024} / June / 2};
    const std::pair<local_days, std::string_view> cases[] = {
        {sunday, "Sunday"},
        {sunday + days{1}, "Monday"},
        {sunday + days{3}, "Wednesday"},
        {sunday + days{6}, "Saturday"},
        {sunday + days{7}, "Sunday"},
    };
    for (const auto& [day, name] : cases) {
        // One minute before midnight, so that a late hour cannot push the result into the next
        // day.
        const int number = vimtally::dayNumber(local_seconds{day} + hours{23} + minutes{59});
        EXPECT_EQ(vimtally::dayNames[static_cast<std::size_t>(number)], name);
    }
    EXPECT_EQ(vimtally::dayNumber(local_seconds{sunday}), 1);
    EXPECT_EQ(vimtally::dayNumber(local_seconds{sunday - days{1}}), 7);
}

// The last byte is compared with '.', code 46. The characters ')', '"', '-' and the space are
// below it and get no stop, while '/' is 47 and does. Byte E9 has to count as 233: as a signed
// char it would be negative and get no stop.
TEST(WithFullStop, AddedUnlessTheLastCharacterIsAtOrBelowTheFullStop) {
    const std::pair<const char*, const char*> cases[] = {
        {"Cannot open file indsave.txt", "Cannot open file indsave.txt."},
        {"Cannot open file x", "Cannot open file x."},
        {"Stream write error", "Stream write error."},
        {"List index out of bounds (-1)", "List index out of bounds (-1)"},
        {"'' is not a valid integer value", "'' is not a valid integer value."},
        {"Can't access URL \"x\"", "Can't access URL \"x\""},
        {"ends in a digit 7", "ends in a digit 7."},
        {"ends in a stop.", "ends in a stop."},
        {"ends in a minus -", "ends in a minus -"},
        {"ends in a slash /", "ends in a slash /."},
        {"ends in a space ", "ends in a space "},
        {"high byte \xE9", "high byte \xE9."},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(vimtally::withFullStop(message), shown) << message;
}

} // namespace
