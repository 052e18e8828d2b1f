#pragma once

#include "record/sheet.h"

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
    std::string_view caption;
    int pointsPerMark;
    CellPos parkedAnchor; // both beyond the last column and the last row of an 8 x 101 sheet
    CellPos parkedCurrent;
};

inline constexpr Category healthyFood{"Healthy Food", 30, {323, 324}, {324, 324}};
inline constexpr Category indulgences{"Indulgences", -20, {123, 123}, {123, 124}};
inline constexpr Category exercises{"Exercises", 50, {123, 123}, {123, 124}};

// Moves the selection outside the sheet, so that every later press on a day cell raises the
// select-cell event, the cell pressed just before included.
void parkSelection(Sheet& sheet, const Category& category);

// "Column <c>,Row <r>", both counted from 1.
std::string readOutText(CellPos cell);

// Every cell is examined, title cells included.
int countMarks(const Sheet& sheet);
int weekScore(const Sheet& health, const Sheet& indulge, const Sheet& exercise);
// Empties every cell holding exactly the mark; all other text stays.
void clearMarks(Sheet& sheet);

} // namespace vimtally
