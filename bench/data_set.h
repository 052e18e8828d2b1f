#pragma once

#include "record/sheet.h"

#include <string>
#include <vector>

namespace vimtally::bench {

// A full week's data as a long-time user has it: three 8 x 101 sheets with item names and
// about half the day cells marked, 100 items a list and 500 weekly totals.
inline constexpr int itemsPerList = 100;
inline constexpr int weeklyTotalCount = 500;

std::vector<std::string> itemNames(int sheetIndex);
Sheet markedSheet(int sheetIndex);
std::vector<std::string> weeklyTotals();

// Writes the eight data files into the current directory, as the program's shut-down does.
void writeFullDataSet();
// Reads the eight data files from the current directory, as the program's start-up does.
void readFullDataSet();

} // namespace vimtally::bench
