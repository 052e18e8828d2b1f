#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vimtally {

struct Category;
struct Week;

// Each category's marks times its points, added up.
int weekScore(const Week& week);

// Calculate, when the week's end offers it: counts the three sheets' marks into the week's
// score, which shows even when keeping it fails; then the week is kept in the weekly totals
// (WeeklyTotals::keepWeek: a week above zero joins them once, however often it is calculated),
// which may throw, and only then is Calculate done. Returns whether it ran.
bool calculateWeek(Week& week);

// Delete, when the week's end offers it: every mark leaves the three sheets, the week's score
// returns to zero and a new week begins. Returns whether it ran.
bool deleteMarks(Week& week);

// The date has turned (or the program started) on this day number, 1 = Sunday.
void dayBegan(Week& week, int dayNumber);

// Puts item lines in the order the lists are shown in; it must keep every line.
using SortLines = std::function<std::vector<std::string>(std::vector<std::string>)>;

// The category's item list comes back sorted, and its lines become the sheet's row titles, each
// saved row's day cells moving with its item (titleRowsKeepingMarks).
void titleSheetWithItems(Week& week, const Category& category, const SortLines& sort);

// Every sheet parked, as the window shows them first.
void parkSheets(Week& week);

// Whatever their files gave, the sheets show this many rows once the window is shown, and are
// written so.
inline constexpr int shownSheetRows = 101;
void showSheetRows(Week& week);

} // namespace vimtally
