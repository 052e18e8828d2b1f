/*
 * Runs three-way merges on small hand-written copies (a base and the two sides that grew from it)
 * and compares each outcome with one worked out by hand. Most tests walk a table of cases and
 * print the case's label on failure, since one loop covers them. A list merge yields a result in
 * each case here, while the weekly totals, running total and sheet merges may also give nothing,
 * which stands for a conflict or a number that does not fit. The two sheet helpers turn rows of
 * text into a sheet and back so that cases can be written and compared as plain lines.
 */
#include "record/line_merge.h"
#include "record/sheet_merge.h"
#include "record/totals_merge.h"

#include <gtest/gtest.h>

namespace {

using vimtally::Lines;
using vimtally::mergeListLines;
using vimtally::mergeOrderedLines;
using vimtally::mergeRunningTotal;
using vimtally::mergeSheets;
using vimtally::mergeWeeklyTotals;
using vimtally::Sheet;
using vimtally::WeeklyTotalsCopy;

// The merged list is not optional, unlike in the other tables: even two different renames of one
// line are settled, by keeping both names.
struct ListCase {
    const char* what;
    Lines base, ours, theirs, merged;
};

// Copies are counted, not just looked up: with two Teas in the base and one in theirs, one removal
// is applied and one Tea stays. Lines we added come before theirs, so Apple precedes Pear, and
// Rice added on both sides appears once. In the last case ours holds the base's lines in another
// order; that is no change, so their list is the result.
TEST(ListMerge, WhatEitherSideAddedStaysAndWhatEitherRemovedGoes) {
    const ListCase cases[] = {
        {"both add",
         {"Kale", "Oats"},
         {"Kale", "Oats", "Apple"},
         {"Kale", "Oats", "Pear"},
         {"Kale", "Oats", "Apple", "Pear"}},
        {"they remove, we add",
         {"Kale", "Oats"},
         {"Kale", "Oats", "Apple"},
         {"Kale"},
         {"Kale", "Apple"}},
        {"both remove the same", {"Kale", "Oats"}, {"Oats"}, {"Oats"}, {"Oats"}},
        {"the same added on both", {"Kale"}, {"Kale", "Rice"}, {"Rice", "Kale"}, {"Kale", "Rice"}},
        {"one copy of a repeat removed",
         {"Tea", "Tea"},
         {"Tea", "Tea", "Rye"},
         {"Tea"},
         {"Tea", "Rye"}},
        {"renamed differently: both names kept",
         {"Kale"},
         {"Kale2"},
         {"Kale3"},
         {"Kale2", "Kale3"}},
        {"blank lines count as lines", {"", "Oats"}, {"", "Oats"}, {"Oats"}, {"Oats"}},
        {"we changed nothing", {"b", "a"}, {"a", "b"}, {"b", "c"}, {"b", "c"}},
    };
    for (const ListCase& c : cases)
        EXPECT_EQ(mergeListLines(c.base, c.ours, c.theirs), c.merged) << c.what;
}

// The fields are filled by position, so a new field belongs at the end or each case has to be
// changed with it.
struct TotalsCase {
    const char* what;
    // Each copy is its entries followed by the index of the current week's entry, or nullopt when
    // the week has none: {{"100", "300", "120"}, 2} points at "120".
    WeeklyTotalsCopy base, ours, theirs;
    // A nullopt here means that the two sides conflict and the merge must give no result.
    std::optional<Lines> merged;
    // Counts in the merged list, not in either side's. When we delete "100" and they append "120"
    // at index 2, the entry ends up at index 1.
    std::optional<std::size_t> weekEntry;
    // The amount by which both sides already changed the running total in the same way: 120 where
    // both appended "120", -6 where both deleted "6".
    std::int64_t countedTwice = 0;
};

// The week's index needs as much care as the entries. It is lost when one side dropped it, even if
// the other side still has it, and also when the entry it points at is deleted. Two different
// values for the same week cannot be added or chosen between, so those cases expect no result.
TEST(WeeklyTotalsMerge, EntriesAppendedOrDeletedOnEitherSideComeTogether) {
    const TotalsCase cases[] = {
        {"they calculated a week, we did nothing",
         {{"100", "300"}, std::nullopt},
         {{"100", "300"}, std::nullopt},
         {{"100", "300", "120"}, 2},
         Lines{"100", "300", "120"},
         2,
         0},
        {"we deleted an old entry, they calculated",
         {{"100", "300"}, std::nullopt},
         {{"300"}, std::nullopt},
         {{"100", "300", "120"}, 2},
         Lines{"300", "120"},
         1,
         0},
        {"we calculated, they deleted an old entry",
         {{"100", "300"}, std::nullopt},
         {{"100", "300", "90"}, 2},
         {{"300"}, std::nullopt},
         Lines{"300", "90"},
         1,
         0},
        {"the same week calculated alike on both: counted once",
         {{"100"}, std::nullopt},
         {{"100", "120"}, 1},
         {{"100", "120"}, 1},
         Lines{"100", "120"},
         1,
         120},
        {"the same entry deleted on both",
         {{"5", "6"}, 0},
         {{"5"}, 0},
         {{"5"}, 0},
         Lines{"5"},
         0,
         -6},
        {"the week calculated differently on both",
         {{"100"}, std::nullopt},
         {{"100", "120"}, 1},
         {{"100", "150"}, 1},
         std::nullopt,
         std::nullopt,
         0},
        {"the week's entry recalculated differently on both",
         {{"100", "120"}, 1},
         {{"100", "130"}, 1},
         {{"100", "140"}, 1},
         std::nullopt,
         std::nullopt,
         0},
        {"we cleared the list, they calculated",
         {{"100", "300"}, std::nullopt},
         {{}, std::nullopt},
         {{"100", "300", "50"}, 2},
         Lines{"50"},
         0,
         0},
        {"we deleted the marks (a new week), they kept the old week's entry",
         {{"100", "120"}, 1},
         {{"100", "120"}, std::nullopt},
         {{"100", "120", "7"}, 1},
         Lines{"100", "120", "7"},
         std::nullopt,
         0},
        {"their entry is dropped by our delete",
         {{"100", "120"}, 1},
         {{"100"}, std::nullopt},
         {{"100", "120"}, 1},
         Lines{"100"},
         std::nullopt,
         0},
    };
    for (const TotalsCase& c : cases) {
        const auto merged = mergeWeeklyTotals(c.base, c.ours, c.theirs);
        // An ASSERT, because both optionals are dereferenced below and must agree on having a
        // value first.
        ASSERT_EQ(merged.has_value(), c.merged.has_value()) << c.what;
        // An expected conflict has no entries, index or amount left to compare.
        if (!merged)
            continue;
        EXPECT_EQ(merged->entries, *c.merged) << c.what;
        EXPECT_EQ(merged->weekEntry, c.weekEntry) << c.what;
        EXPECT_EQ(merged->countedTwice, c.countedTwice) << c.what;
    }
}

// The arguments are base, ours, theirs and the amount counted twice. The first case adds both
// changes to the base: 400 + 120 - 100 = 420. In the second both sides added the same 120, so it
// is taken off once: 400 + 120 + 120 - 120 = 520. The third would come to 4,000,000,000, more than
// a signed 32-bit number holds, and gives no total.
TEST(WeeklyTotalsMerge, TheRunningTotalTakesBothChangesAndCountsAnAlikeChangeOnce) {
    EXPECT_EQ(mergeRunningTotal(400, 520, 300, 0), 420);
    EXPECT_EQ(mergeRunningTotal(400, 520, 520, 120), 520);
    EXPECT_EQ(mergeRunningTotal(0, 2'000'000'000, 2'000'000'000, 0), std::nullopt);
}

TEST(OrderedMerge, ALargeDifferenceIsOneChangeAndStillMerges) {
    Lines base(3000);
    for (std::size_t i = 0; i < base.size(); ++i)
        base[i] = std::to_string(i);
    // Our single change is a line after the last one, at index 3000.
    Lines ours = base;
    ours.push_back("new");
    Lines theirs;
    for (std::size_t i = 0; i < base.size(); ++i)
        theirs.push_back(i % 2 ? base[i] : "x" + base[i]);
    const auto merged = mergeOrderedLines(base, ours, theirs);
    ASSERT_TRUE(merged);
    Lines expected = theirs;
    expected.push_back("new");
    EXPECT_EQ(merged->lines, expected);
    // Our last line, "new", has to be traced to its place in the merged list, index 3000.
    EXPECT_EQ(merged->ourPlaces.back(), expected.size() - 1);
}

// Sheet takes its columns before its rows. The width is fixed at 3, a name and two days, so each
// row given should have three cells.
Sheet sheetOf(const std::vector<Lines>& rows) {
    Sheet sheet(3, static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        sheet.setRow(static_cast<int>(r), rows[r]);
    return sheet;
}

// Each cell is closed by a bar, so an empty cell still shows: "Kale", "Y", "" becomes "Kale|Y||".
Lines rowsOf(const Sheet& sheet) {
    Lines rows;
    for (int r = 0; r < sheet.rowCount(); ++r) {
        std::string row;
        for (const std::string& cell : sheet.row(r))
            row += cell + "|";
        rows.push_back(row);
    }
    return rows;
}

// Different cells merge even within one row, but a cell given "Y" by us and "2" by them is a
// conflict. So is our retitling of row 1 from Kale to Apple when they marked that row: merging
// cell by cell would put Kale's mark on Apple.
TEST(SheetMerge, MarksOfBothSidesComeTogetherOnTheirItems) {
    const Sheet base = sheetOf({{"", "MON", "TUE"}, {"Kale", "", ""}, {"Oats", "", ""}});
    // Needed for the case where a mark is taken away: both sides start from Kale's "Y" and empty
    // it, one to "" and the other to " ". The two spellings count as the same change.
    const Sheet markedBase = sheetOf({{"", "MON", "TUE"}, {"Kale", "Y", ""}, {"Oats", "", ""}});
    struct Case {
        const char* what;
        Sheet ours, theirs;
        std::optional<Lines> merged;
        bool fromMarked = false; // Kale marked on Monday in the base
    } cases[] = {
        {"marks in different rows",
         sheetOf({{"", "MON", "TUE"}, {"Kale", "Y", ""}, {"Oats", "", ""}}),
         sheetOf({{"", "MON", "TUE"}, {"Kale", "", ""}, {"Oats", "", "Y"}}),
         Lines{"|MON|TUE|", "Kale|Y||", "Oats||Y|"}},
        {"marks in one row", sheetOf({{"", "MON", "TUE"}, {"Kale", "Y", ""}, {"Oats", "", ""}}),
         sheetOf({{"", "MON", "TUE"}, {"Kale", "", "Y"}, {"Oats", "", ""}}),
         Lines{"|MON|TUE|", "Kale|Y|Y|", "Oats|||"}},
        {"the same mark on both",
         sheetOf({{"", "MON", "TUE"}, {"Kale", "Y", "Y"}, {"Oats", "", ""}}),
         sheetOf({{"", "MON", "TUE"}, {"Kale", "Y", ""}, {"Oats", "", ""}}),
         Lines{"|MON|TUE|", "Kale|Y|Y|", "Oats|||"}},
        {"one cell changed differently",
         sheetOf({{"", "MON", "TUE"}, {"Kale", "Y", ""}, {"Oats", "", ""}}),
         sheetOf({{"", "MON", "TUE"}, {"Kale", "2", ""}, {"Oats", "", ""}}), std::nullopt},
        {"a row retitled on one side, marked on the other",
         sheetOf({{"", "MON", "TUE"}, {"Apple", "", ""}, {"Kale", "", ""}}),
         sheetOf({{"", "MON", "TUE"}, {"Kale", "Y", ""}, {"Oats", "", ""}}), std::nullopt},
        {"a mark emptied on both sides, spelt differently",
         sheetOf({{"", "MON", "TUE"}, {"Kale", "", ""}, {"Oats", "", ""}}),
         sheetOf({{"", "MON", "TUE"}, {"Kale", " ", ""}, {"Oats", "", ""}}),
         Lines{"|MON|TUE|", "Kale|||", "Oats|||"}, true},
        {"a longer sheet on their side",
         sheetOf({{"", "MON", "TUE"}, {"Kale", "", ""}, {"Oats", "", ""}}),
         sheetOf({{"", "MON", "TUE"}, {"Kale", "", ""}, {"Oats", "", ""}, {"Rye", "Y", ""}}),
         Lines{"|MON|TUE|", "Kale|||", "Oats|||", "Rye|Y||"}},
    };
    for (const Case& c : cases) {
        const std::optional<Sheet> merged =
            mergeSheets(c.fromMarked ? markedBase : base, c.ours, c.theirs);
        ASSERT_EQ(merged.has_value(), c.merged.has_value()) << c.what;
        if (merged) {
            EXPECT_EQ(rowsOf(*merged), *c.merged) << c.what;
        }
    }
}

} // namespace
