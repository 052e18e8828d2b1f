#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vimtally {

struct Category;
struct Week;

// Calculate, in two steps, since the score is shown even when keeping it fails: counts the three
// sheets' marks into the week's score, then a week above zero joins the weekly totals list (by
// its score text) and the running total, which throws as WeeklyTotals::addWeek does.
std::int32_t scoreWeek(Week& week);
void keepScoredWeek(Week& week);

// Delete: every mark leaves the three sheets and the week's score returns to zero.
void deleteMarks(Week& week);

// Puts item lines in the order the lists are shown in; it must keep every line.
using SortLines = std::function<std::vector<std::string>(std::vector<std::string>)>;

// The category's item list comes back sorted, and its lines become the sheet's row titles: line 0
// titles the corner, so a blank line (which sorts first) lets the items start at row 1.
void titleSheetWithItems(Week& week, const Category& category, const SortLines& sort);

// Every sheet parked, as the window shows them first.
void parkSheets(Week& week);

// Whatever their files gave, the sheets show this many rows once the window is shown, and are
// written so.
inline constexpr int shownSheetRows = 101;
void showSheetRows(Week& week);

} // namespace vimtally
