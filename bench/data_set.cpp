#include "bench/data_set.h"

#include "record/score.h"
#include "storage/file_io.h"
#include "storage/grid_file.h"

#include <array>
#include <stdexcept>

namespace vimtally::bench {

namespace {

constexpr std::array<const char*, 3> prefixes{"Fresh", "Sweet", "Brisk"};
constexpr std::array<const char*, 10> words{"apple",  "Barley", "carrot", "Damson", "endive",
                                            "Fennel", "grape",  "Hazel",  "indigo", "Juniper"};

} // namespace

std::vector<std::string> itemNames(int sheetIndex) {
    std::vector<std::string> names;
    names.reserve(itemsPerList);
    // Out of order on purpose, so that start-up's sort has work to do.
    for (int i = itemsPerList - 1; i >= 0; --i)
        names.push_back(std::string(prefixes[sheetIndex % 3]) + ' ' + words[i % 10] + ' ' +
                        std::to_string(i));
    return names;
}

Sheet markedSheet(int sheetIndex) {
    Sheet sheet;
    sheet.setRowCount(101);
    sheet.setRowTitles(itemNames(sheetIndex));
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

void writeFullDataSet() {
    static const Sheet health = markedSheet(0);
    static const Sheet indulge = markedSheet(1);
    static const Sheet exercise = markedSheet(2);
    static const std::vector<std::string> totals = weeklyTotals();
    static const std::array<TextLines, 3> lists{TextLines{itemNames(0), true},
                                                TextLines{itemNames(1), true},
                                                TextLines{itemNames(2), true}};
    static const TextLines runningTotal{{"1234567"}, true};

    // The order of the program's shut-down.
    writeListFile("cfig.vtz", totals);
    writeEditorFile("mem1.txt", lists[0]);
    writeEditorFile("mem2.txt", lists[1]);
    writeEditorFile("mem3.txt", lists[2]);
    writeEditorFile("tot.cfg", runningTotal);
    saveGrid(health, "Hfood.txt");
    saveGrid(indulge, "indsave.txt");
    saveGrid(exercise, "EXEsave.txt");
}

void readFullDataSet() {
    Sheet health;
    Sheet indulge;
    Sheet exercise;
    // The order of the program's start-up.
    loadGrid(indulge, "indsave.txt");
    loadGrid(health, "hfood.txt");
    loadGrid(exercise, "EXEsave.txt");
    const TextLines exerciseItems = readTextLines("mem3.txt");
    const TextLines runningTotal = readTextLines("tot.cfg");
    const TextLines healthItems = readTextLines("mem1.txt");
    const TextLines indulgeItems = readTextLines("mem2.txt");
    const TextLines totals = readTextLines("cfig.vtz");
    if (totals.lines.size() != weeklyTotalCount || healthItems.lines.size() != itemsPerList ||
        health.rowCount() != 101)
        throw std::runtime_error("the data set did not read back whole");
}

} // namespace vimtally::bench
