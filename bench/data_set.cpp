/*
 * Makes the benchmarks' data and moves it to and from disk. Lists, sheets and totals are computed
 * from fixed seeds and formulas, so each run works on the same content. The writers keep what they
 * generate in static storage, so repeated calls spend their time on files rather than on
 * generation. Reading ends with a size check, which stops a benchmark from timing a set that is
 * not there.
 */
#include "bench/data_set.h"

#include "record/score.h"
#include "storage/file_io.h"
#include "storage/grid_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <stdexcept>

namespace vimtally::bench {

namespace {

constexpr std::array<const char*, 3> prefixes{"Fresh", "Sweet", "Brisk"};
constexpr std::array<const char*, 10> words{"apple",  "Barley", "carrot", "Damson", "endive",
                                            "Fennel", "grape",  "Hazel",  "indigo", "Juniper"};

// The raw engine output is fixed by the standard, unlike the library's distributions and
// std::shuffle, so every machine writes the same files.
std::uint32_t below(std::mt19937& random, std::uint32_t bound) {
    // Gives 0 to bound - 1; bound must not be zero.
    return random() % bound;
}

template <class T> void shuffle(std::vector<T>& items, std::mt19937& random) {
    // Walks from the end and swaps each place with one at or before it. With 101 lines the first
    // draw is from 0 to 100 and the last from 0 to 1; an empty or one-line list draws nothing.
    for (std::size_t i = items.size(); i > 1; --i)
        std::swap(items[i - 1], items[below(random, static_cast<std::uint32_t>(i))]);
}

TextLines healthList(std::size_t lines) {
    // Generating a million lines takes a while; a benchmark asks for the same count repeatedly.
    static std::map<std::size_t, TextLines> made;
    // Map entries stay where they are when others are added, so references returned earlier remain
    // valid.
    auto found = made.find(lines);
    if (found == made.end())
        found = made.emplace(lines, TextLines{manyItemLines(lines), true}).first;
    return found->second;
}

void writeDataSet(const TextLines& healthItems) {
    // Built on the first call and reused by later ones, whichever health list is passed in.
    static const Sheet health = markedSheet(0);
    static const Sheet indulge = markedSheet(1);
    static const Sheet exercise = markedSheet(2);
    static const std::vector<std::string> totals = weeklyTotals();
    static const TextLines indulgeItems{itemLines(1), true};
    static const TextLines exerciseItems{itemLines(2), true};
    static const TextLines runningTotal{{"1234567"}, true};

    // The order of the program's shut-down.
    writeListFile("cfig.vtz", totals);
    writeEditorFile("mem1.txt", healthItems);
    writeEditorFile("mem2.txt", indulgeItems);
    writeEditorFile("mem3.txt", exerciseItems);
    writeEditorFile("tot.cfg", runningTotal);
    saveGrid(health, "Hfood.txt");
    saveGrid(indulge, "indsave.txt");
    saveGrid(exercise, "EXEsave.txt");
}

} // namespace

std::vector<std::string> itemLines(int sheetIndex) {
    std::vector<std::string> lines{""};
    lines.reserve(itemsPerList + 1);
    // The running number keeps items distinct although the words repeat after ten: item 12 of
    // sheet 0 is "Fresh carrot 12".
    for (int i = 0; i < itemsPerList; ++i)
        lines.push_back(std::string(prefixes[sheetIndex % 3]) + ' ' + words[i % 10] + ' ' +
                        std::to_string(i));
    // A seed per sheet gives each list its own order, the same on every call.
    std::mt19937 random(1000 + sheetIndex);
    shuffle(lines, random);
    return lines;
}

Sheet markedSheet(int sheetIndex) {
    Sheet sheet;
    sheet.setRowCount(101);
    // The titles as the last start-up left them: blank corner, then the items in order.
    std::vector<std::string> titles = itemLines(sheetIndex);
    // Plain string order puts the empty line first, which makes the blank corner, and capitals
    // before small letters: "Fresh Barley 1" comes before "Fresh apple 0".
    std::sort(titles.begin(), titles.end());
    sheet.setRowTitles(titles);
    // Row 0 and column 0 hold titles, so marks start at 1. They form a checkerboard that shifts
    // with the sheet: row 1, column 1 is marked on sheets 0 and 2 but not on sheet 1.
    for (int row = 1; row < sheet.rowCount(); ++row)
        for (int col = 1; col < sheet.colCount(); ++col)
            if ((row + col + sheetIndex) % 2 == 0)
                sheet.setCell(col, row, "Y");
    return sheet;
}

std::vector<std::string> weeklyTotals() {
    std::vector<std::string> totals;
    totals.reserve(weeklyTotalCount);
    for (int week = 0; week < weeklyTotalCount; ++week)
        totals.push_back(scoreText(1000 + 37 * week));
    return totals;
}

std::vector<std::string> manyItemLines(std::size_t count) {
    static const char* const syllables[] = {"ba", "Ce", "di", "Fo", "gu", "ha", "Ji", "ko",
                                            "lu", "Ma", "ne", "Po", "ri", "Sa", "te", "vu"};
    std::mt19937 random(20240527);
    std::vector<std::string> lines;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Every fiftieth line is blank, alternately empty (0, 100) and two spaces (50, 150), so
        // both kinds occur.
        if (i % 50 == 0) {
            lines.emplace_back(i % 100 == 0 ? "" : "  ");
            continue;
        }
        std::string line;
        // Three to ten two-letter syllables, then a space and a number up to 9999, give lines of 8
        // to 25 characters.
        for (std::uint32_t n = 3 + below(random, 8); n > 0; --n)
            line += syllables[below(random, 16)];
        line += ' ';
        line += std::to_string(below(random, 10000));
        lines.push_back(std::move(line));
    }
    return lines;
}

void writeFullDataSet() {
    static const TextLines healthItems{itemLines(0), true};
    writeDataSet(healthItems);
}

void writeFullDataSet(std::size_t healthListLines) {
    writeDataSet(healthList(healthListLines));
}

void readFullDataSet() {
    Sheet health;
    Sheet indulge;
    Sheet exercise;
    // The order of the program's start-up.
    loadGrid(indulge, "indsave.txt");
    loadGrid(health, "hfood.txt");
    loadGrid(exercise, "EXEsave.txt");
    const TextLines exerciseItems = readDataLines("mem3.txt").text;
    const TextLines runningTotal = readDataLines("tot.cfg").text;
    const TextLines healthItems = readDataLines("mem1.txt").text;
    const TextLines indulgeItems = readDataLines("mem2.txt").text;
    const TextLines totals = readDataLines("cfig.vtz").text;
    // The 101 health lines are the 100 items and the blank one, so this expects the set written
    // without a line count; a longer health list would throw here.
    if (totals.lines.size() != weeklyTotalCount || healthItems.lines.size() != itemsPerList + 1 ||
        health.rowCount() != 101)
        throw std::runtime_error("the data set did not read back whole");
}

} // namespace vimtally::bench
