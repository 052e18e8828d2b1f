#pragma once

#include "record/sheet.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vimtally::bench {

// A full week's data as a long-time user has it, just after editing the item lists: three
// 8 x 101 sheets with about half the day cells marked, 500 weekly totals, and item lists of 100
// items with a blank line among them, in the order they were typed, not sorted.
inline constexpr int itemsPerList = 100;
inline constexpr int weeklyTotalCount = 500;

// A list's lines as the user typed them: a blank line and the items, shuffled.
std::vector<std::string> itemLines(int sheetIndex);
Sheet markedSheet(int sheetIndex);
std::vector<std::string> weeklyTotals();

// A long item list: short mixed-case lines in no order, repeats and blank lines among them;
// about 20 bytes a line in the file. The same lines for the same count.
std::vector<std::string> manyItemLines(std::size_t count);

// Writes the eight data files into the current directory, as the program's shut-down does.
// With healthListLines, the Healthy Food list (mem1.txt) is manyItemLines(healthListLines).
void writeFullDataSet();
void writeFullDataSet(std::size_t healthListLines);
// Reads the eight data files from the current directory, as the program's start-up does.
void readFullDataSet();

} // namespace vimtally::bench
