/*
 * Puts a WeeklyTotals through adding, removing, clearing, loading and taking back, and compares
 * its entries and running total with values worked out by hand. Two table-driven suites cover
 * removal, one for results and one for refusals. ChangeLog listens as an observer and writes down
 * each notice with the state at that moment, which shows whether a change was announced, in what
 * order, and that a refused one stayed silent. The starting total is set apart from the list, so
 * it need not be the sum of the entries.
 */
#include "error_of.h"
#include "record/error.h"
#include "record/weekly_totals.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

using vimtally::WeeklyTotals;
using vimtally::WeeklyTotalsChange;
using Entries = std::vector<std::string>;

// What an observer of the totals heard, with what the totals held at that moment.
class ChangeLog : public vimtally::WeeklyTotalsObserver {
public:
    // Keeps a reference and registers at once, so the totals must exist first. A log declared
    // after its totals is destroyed before them and takes itself off their observers.
    explicit ChangeLog(WeeklyTotals& totals) : totals_(totals) { totals_.addObserver(this); }
    // Once totalsDestroyed() has been heard, totals_ refers to a dead object, so the removal has
    // to be skipped.
    ~ChangeLog() {
        if (!outlived)
            totals_.removeObserver(this);
    }

    std::vector<std::string> heard;
    bool outlived = false;

private:
    void totalsAboutToChange(const WeeklyTotalsChange& change) override { note("before", change); }
    void totalsChanged(const WeeklyTotalsChange& change) override { note("after", change); }
    void totalsDestroyed() override { outlived = true; }
    // Reads the size and total from totals_, not from the change: a "before" line thus shows the
    // old state and an "after" line the new one.
    void note(const char* when, const WeeklyTotalsChange& change) {
        // Indexed by the numeric value of change.kind, so the names must stand in the order of the
        // enumerators, and a further kind needs a name here or the lookup runs past the array.
        static const char* const kinds[] = {
            "EntriesLoaded", "RunningTotalLoaded", "WeekAdded",    "WeekRemoved",
            "Cleared",       "WeekReplaced",       "WeeksRestored"};
        heard.push_back(std::string(when) + " " + kinds[static_cast<int>(change.kind)] + " " +
                        std::to_string(change.row) + ": " +
                        std::to_string(totals_.entries().size()) + " entries, total " +
                        std::to_string(totals_.runningTotal()));
    }

    WeeklyTotals& totals_;
};

// The total is the one before the removal, and totalAfter is that total less the value the entry's
// text stands for.
struct RemoveCase {
    const char* name;
    std::int32_t total;
    std::string entry;
    std::int32_t totalAfter;
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages in
// place of the raw bytes.
void PrintTo(const RemoveCase& c, std::ostream* os) {
    *os << c.name;
}

class RemoveWeekTotal : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveWeekTotal, SubtractsTheEntryValue) {
    const auto& c = GetParam();
    // The entry sits in the middle, so a removal of the wrong row shows in the neighbours. In
    // "Usual" the total is 400 although the three entries add up to 550.
    WeeklyTotals totals{{"000100", c.entry, "000300"}, c.total};
    totals.removeWeek(1);
    EXPECT_EQ(totals.runningTotal(), c.totalAfter);
    EXPECT_EQ(totals.entries(), (Entries{"000100", "000300"}));
}

// Taking away a negative entry raises the total, 0 - (-20) = 20. Leading blanks are skipped, 50 -
// 42 = 8, and a dollar sign marks hexadecimal, 16 - 16 = 0.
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

// The log stays empty only if the refusal comes before the "before" notice, so observers never
// prepare for a removal that does not happen.
TEST_P(RemoveWeekTotalFails, ChangingNothing) {
    const auto& c = GetParam();
    WeeklyTotals totals{c.list, c.total};
    ChangeLog log(totals);
    EXPECT_EQ(errorOf([&] { totals.removeWeek(c.index); }), c.message);
    EXPECT_EQ(totals.entries(), c.list);
    EXPECT_EQ(totals.runningTotal(), c.total);
    EXPECT_TRUE(log.heard.empty());
}

// With one entry, -1 and 1 lie just outside the valid row 0. A trailing blank is refused although
// leading ones are accepted. In "Overflow" the total is 10 above the smallest 32-bit value, so
// taking 150 from it cannot be represented.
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
    totals.addWeek("000150", 150);
    // The total goes 50 + 150 + 30 = 230; the 50 it started with has no entry behind it.
    totals.addWeek("000030", 30);
    EXPECT_EQ(totals.entries(), (Entries{"000150", "000030"}));
    EXPECT_EQ(totals.runningTotal(), 230);
}

TEST(AddWeekTotal, OverflowChangesNothing) {
    // Only 10 is left below the largest 32-bit value, so adding 150 must fail before the list
    // grows.
    WeeklyTotals totals{{"000100"}, std::numeric_limits<std::int32_t>::max() - 10};
    ChangeLog log(totals);
    EXPECT_EQ(errorOf([&] { totals.addWeek("000150", 150); }), "Integer overflow");
    EXPECT_EQ(totals.entries(), (Entries{"000100"}));
    EXPECT_EQ(totals.runningTotal(), std::numeric_limits<std::int32_t>::max() - 10);
    EXPECT_TRUE(log.heard.empty());
}

TEST(WeeklyTotals, StartFromFilesThatDisagree) {
    // The list and the total come from separate files and are never reconciled.
    WeeklyTotals totals;
    totals.loadEntries({"000100", "000200"});
    totals.loadRunningTotal(50);
    // The total becomes 50 - 200 = -150: the entry's value is subtracted even where the total
    // never contained it.
    totals.removeWeek(1);
    EXPECT_EQ(totals.runningTotal(), -150);
    totals.clear();
    EXPECT_TRUE(totals.entries().empty());
    EXPECT_EQ(totals.runningTotal(), 0);
}

// Observers hear each change twice, before and after, and see it made only in between.
TEST(WeeklyTotals, ObserversHearEachChangeAroundIt) {
    WeeklyTotals totals{{"000100"}, 100};
    ChangeLog log(totals);
    totals.addWeek("000020", 20);
    totals.removeWeek(0);
    totals.clear();
    totals.loadEntries({"000005"});
    totals.loadRunningTotal(5);
    // A change to one week carries its row, which for an added week is the one it is about to
    // take, here 1. Changes to the whole list carry row 0. Loading the entries leaves the total at
    // 0 until the total itself is loaded.
    EXPECT_EQ(log.heard, (std::vector<std::string>{
                             "before WeekAdded 1: 1 entries, total 100",
                             "after WeekAdded 1: 2 entries, total 120",
                             "before WeekRemoved 0: 2 entries, total 120",
                             "after WeekRemoved 0: 1 entries, total 20",
                             "before Cleared 0: 1 entries, total 20",
                             "after Cleared 0: 0 entries, total 0",
                             "before EntriesLoaded 0: 0 entries, total 0",
                             "after EntriesLoaded 0: 1 entries, total 0",
                             "before RunningTotalLoaded 0: 1 entries, total 0",
                             "after RunningTotalLoaded 0: 1 entries, total 5",
                         }));
}

// A Delete or Clear by hand comes back where it was, the latest first, running total included,
// also after other weeks came and went.
TEST(WeeklyTotals, TakeBackRestoresDeletesAndClears) {
    WeeklyTotals totals{{"000100", "000200", "000300"}, 650};
    ChangeLog log(totals);
    EXPECT_FALSE(totals.canTakeBack());
    // The total goes from 650 to 450 here, to 0 with the clear and to 40 with the added week,
    // which is not something to take back.
    totals.removeWeek(1);
    totals.clear();
    totals.addWeek("000040", 40);
    EXPECT_TRUE(totals.canTakeBack());
    // The cleared weeks return at the top, ahead of the one added since, and their 450 is added to
    // the present 40.
    totals.takeBack();
    EXPECT_EQ(totals.entries(), (Entries{"000100", "000300", "000040"}));
    EXPECT_EQ(totals.runningTotal(), 450 + 40);
    totals.takeBack();
    EXPECT_EQ(totals.entries(), (Entries{"000100", "000200", "000300", "000040"}));
    EXPECT_EQ(totals.runningTotal(), 690);
    EXPECT_FALSE(totals.canTakeBack());
    // Each change leaves two lines, so the removal, clear and addition fill 0 to 5, the first
    // take-back 6 and 7, the second 8 and 9.
    EXPECT_EQ(log.heard.at(6), "before WeeksRestored 0: 1 entries, total 40");
    EXPECT_EQ(log.heard.at(9), "after WeeksRestored 1: 4 entries, total 690");
    // Clearing an empty list with no total leaves nothing to take back.
    WeeklyTotals empty;
    empty.clear();
    EXPECT_FALSE(empty.canTakeBack());
}

TEST(WeeklyTotals, TakeBackThatDoesNotFitChangesNothing) {
    WeeklyTotals totals{{"000100"}, 100};
    totals.removeWeek(0);
    // Taking back would add 100 to a total already at the 32-bit maximum. The failed attempt keeps
    // its step, so it can be tried again later.
    totals.loadRunningTotal(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(errorOf([&] { totals.takeBack(); }), "Integer overflow");
    EXPECT_TRUE(totals.entries().empty());
    EXPECT_TRUE(totals.canTakeBack());

    // A full list takes nothing back.
    WeeklyTotals full{Entries(vimtally::maxWeeklyTotals, "000001"), 0};
    full.removeWeek(0);
    // Fills the place the removal freed, so the list is at its limit again and the removed entry
    // has no room to return to.
    full.addWeek("000002", 2);
    EXPECT_EQ(errorOf([&] { full.takeBack(); }), "Unable to insert a line");
    EXPECT_EQ(full.entries().size(), vimtally::maxWeeklyTotals);
    EXPECT_TRUE(full.canTakeBack());
}

// The week's entry follows its row, is forgotten when it leaves and comes back with it.
TEST(WeeklyTotals, TheWeeksEntryFollowsItsRow) {
    WeeklyTotals totals{{"000100", "000200"}, 300};
    // Appends the entry as row 2 and marks it as the week's. Removing row 0 then moves the mark to
    // 1, and removing row 1 drops it.
    totals.keepWeek("000060", 60);
    EXPECT_EQ(totals.weekEntry(), 2u);
    totals.removeWeek(0);
    EXPECT_EQ(totals.weekEntry(), 1u);
    totals.removeWeek(1);
    EXPECT_FALSE(totals.weekEntry());
    totals.takeBack();
    EXPECT_EQ(totals.weekEntry(), 1u);
    totals.clear();
    totals.takeBack();
    EXPECT_EQ(totals.weekEntry(), 1u);
    // Start-up takes the entry only where the list still holds it.
    totals.loadEntries({"000100", "000060"});
    EXPECT_FALSE(totals.weekEntry());
    // Both the row and the text must match: here the text differs, next the row is past the end,
    // and only row 1 with "000060" is taken.
    totals.loadWeekEntry(1, "000050");
    EXPECT_FALSE(totals.weekEntry());
    totals.loadWeekEntry(2, "000060");
    EXPECT_FALSE(totals.weekEntry());
    totals.loadWeekEntry(1, "000060");
    EXPECT_EQ(totals.weekEntry(), 1u);
}

TEST(WeeklyTotals, ObserverLeftAtTheEndIsTold) {
    auto totals = std::make_unique<WeeklyTotals>();
    ChangeLog log(*totals);
    // Destroys the totals while the log is still registered; its own destructor runs afterwards
    // and relies on having been told.
    totals.reset();
    EXPECT_TRUE(log.outlived);
}

} // namespace
