#include "error_of.h"
#include "record/error.h"
#include "record/weekly_totals.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using vimtally::WeeklyTotals;
using Entries = std::vector<std::string>;

struct RemoveCase {
    const char* name;
    std::int32_t total;
    std::string entry;
    std::int32_t totalAfter;
};

void PrintTo(const RemoveCase& c, std::ostream* os) {
    *os << c.name;
}

class RemoveWeekTotal : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveWeekTotal, SubtractsTheEntryValue) {
    const auto& c = GetParam();
    WeeklyTotals totals{{"000100", c.entry, "000300"}, c.total};
    EXPECT_EQ(vimtally::totalAfterRemoving(totals, 1), c.totalAfter);
    vimtally::removeWeekTotal(totals, 1);
    EXPECT_EQ(totals.runningTotal, c.totalAfter);
    EXPECT_EQ(totals.entries, (Entries{"000100", "000300"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoveWeekTotal,
                         ::testing::Values(RemoveCase{"Usual", 400, "000150", 250},
                                           RemoveCase{"BelowZero", 100, "000150", -50},
                                           RemoveCase{"NegativeEntry", 0, "-000020", 20},
                                           RemoveCase{"LeadingSpaces", 50, "  42", 8},
                                           RemoveCase{"HexEntry", 16, "$10", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailCase {
    const char* name;
    Entries list;
    std::int32_t total;
    long long index;
    std::string message;
};

void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class RemoveWeekTotalFails : public ::testing::TestWithParam<FailCase> {};

TEST_P(RemoveWeekTotalFails, ChangingNothing) {
    const auto& c = GetParam();
    WeeklyTotals totals{c.list, c.total};
    EXPECT_EQ(errorOf([&] { vimtally::totalAfterRemoving(totals, c.index); }), c.message);
    EXPECT_EQ(errorOf([&] { vimtally::removeWeekTotal(totals, c.index); }), c.message);
    EXPECT_EQ(totals.entries, c.list);
    EXPECT_EQ(totals.runningTotal, c.total);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveWeekTotalFails,
    ::testing::Values(
        FailCase{"NoneSelected", {"000150"}, 150, -1, "List index out of bounds (-1)"},
        FailCase{"EmptyList", {}, 0, -1, "List index out of bounds (-1)"},
        FailCase{"PastTheEnd", {"000150"}, 150, 1, "List index out of bounds (1)"},
        FailCase{"TrailingSpace", {"42 "}, 42, 0, "'42 ' is not a valid integer value"},
        FailCase{"EmptyEntry", {""}, 0, 0, "'' is not a valid integer value"},
        FailCase{"Word", {"week"}, 0, 0, "'week' is not a valid integer value"},
        FailCase{"Overflow",
                 {"000150"},
                 std::numeric_limits<std::int32_t>::min() + 10,
                 0,
                 "Integer overflow"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddWeekTotal, AppendsAndRaisesTheTotal) {
    WeeklyTotals totals{{}, 50};
    vimtally::addWeekTotal(totals, "000150", 150);
    vimtally::addWeekTotal(totals, "000030", 30);
    EXPECT_EQ(totals.entries, (Entries{"000150", "000030"}));
    EXPECT_EQ(totals.runningTotal, 230);
}

TEST(AddWeekTotal, OverflowChangesNothing) {
    WeeklyTotals totals{{"000100"}, std::numeric_limits<std::int32_t>::max() - 10};
    EXPECT_THROW(vimtally::totalAfterAdding(totals, 150), vimtally::Error);
    EXPECT_THROW(vimtally::addWeekTotal(totals, "000150", 150), vimtally::Error);
    EXPECT_EQ(totals.entries, (Entries{"000100"}));
    EXPECT_EQ(totals.runningTotal, std::numeric_limits<std::int32_t>::max() - 10);
}

TEST(WeeklyTotals, StartFromFilesThatDisagree) {
    // The list and the total come from separate files and are never reconciled.
    WeeklyTotals totals{{"000100", "000200"}, 50};
    vimtally::removeWeekTotal(totals, 1);
    EXPECT_EQ(totals.runningTotal, -150);
    vimtally::clearWeekTotals(totals);
    EXPECT_TRUE(totals.entries.empty());
    EXPECT_EQ(totals.runningTotal, 0);
}

} // namespace
