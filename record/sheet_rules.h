#pragma once

#include "record/sheet.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vimtally {

// The mark is the whole cell text "Y", compared exactly.
inline constexpr std::string_view mark = "Y";
inline bool isMark(std::string_view text) {
    return text == mark;
}

// One of the three sheets and what belongs to it.
struct Category {
    std::size_t index; // its place among the three, and so its sheet's and list's in the week
    std::string_view caption;
    int pointsPerMark;
    CellPos parkedAnchor; // both beyond the last column and the last row of an 8 x 101 sheet
    CellPos parkedCurrent;
};

// The three, in the order the pages show them.
inline constexpr std::array<Category, 3> categories{{
    {0, "Healthy Food", 30, {323, 324}, {324, 324}},
    {1, "Indulgences", -20, {123, 123}, {123, 124}},
    {2, "Exercises", 50, {123, 123}, {123, 124}},
}};
inline constexpr const Category& healthyFood = categories[0];
inline constexpr const Category& indulgences = categories[1];
inline constexpr const Category& exercises = categories[2];

// Moves the selection outside the sheet, so that every later press on a day cell raises the
// select-cell event, the cell pressed just before included.
void parkSelection(Sheet& sheet, const Category& category);

// "Column <c>,Row <r>", both counted from 1.
std::string readOutText(CellPos cell);

// Column 0 names the items and row 0 the days; the days Monday to Sunday are columns 1 to 7.
inline constexpr int firstDayColumn = 1;
inline constexpr int lastDayColumn = 7;
inline constexpr int firstItemRow = 1;

// A name or cell of nothing but spaces shows nothing, as an empty one; a sheet file keeps its
// empty cells as single spaces.
bool isBlank(std::string_view text);

// Whether a row names an item, and so may take a mark.
bool namesItem(const Sheet& sheet, int row);

// Only the day cells count, so an item or day called "Y" is no mark.
int countMarks(const Sheet& sheet);
// Empties every day cell holding exactly the mark; all other text stays, titles included.
void clearMarks(Sheet& sheet);

} // namespace vimtally
