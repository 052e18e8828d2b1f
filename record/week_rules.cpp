/*
 * Calculate and Delete each ask the week's end for leave, do their work on the sheets and totals,
 * and report to it last, so that a throw in between leaves the command unreported; the other
 * functions pass a day, titles or row counts on to the week's parts.
 */
#include "record/week_rules.h"

#include "record/row_titles.h"
#include "record/score.h"
#include "record/sheet_rules.h"
#include "record/week.h"

namespace vimtally {

int weekScore(const Week& week) {
    int score = 0;
    for (const Category& category : categories)
        score += category.pointsPerMark * countMarks(week.sheet(category));
    return score;
}

bool calculateWeek(Week& week) {
    if (!week.weekEnd.mayCalculate())
        return false;
    const std::int32_t score = weekScore(week);
    week.weekEnd.scored(score);
    // keepWeek reads the number back from this text when the same week is calculated again.
    week.weeklyTotals.keepWeek(scoreText(score), score);
    week.weekEnd.calculated();
    return true;
}

bool deleteMarks(Week& week) {
    if (!week.weekEnd.mayDelete())
        return false;
    for (Sheet& sheet : week.sheets)
        clearMarks(sheet);
    // Without this the next Calculate would rescore the finished week's entry instead of adding
    // its own.
    week.weeklyTotals.beginNewWeek();
    week.weekEnd.deleted();
    return true;
}

void dayBegan(Week& week, int dayNumber) {
    week.weekEnd.dayBegan(dayNumber);
}

void titleSheetWithItems(Week& week, const Category& category, const SortLines& sort) {
    ItemList& items = week.items(category);
    std::vector<std::string> sorted = sort(items.takeTextLines().lines);
    // Must be read before sorted is moved into the list below.
    const bool anyLine = !sorted.empty();
    titleRowsKeepingMarks(week.sheet(category), sorted);
    items.setLines({std::move(sorted), anyLine});
}

void showSheetRows(Week& week) {
    for (Sheet& sheet : week.sheets)
        sheet.setRowCount(shownSheetRows);
}

void parkSheets(Week& week) {
    for (const Category& category : categories)
        parkSelection(week.sheet(category), category);
}

} // namespace vimtally
