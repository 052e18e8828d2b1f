#include "record/week_rules.h"

#include "record/score.h"
#include "record/sheet_rules.h"
#include "record/week.h"

namespace vimtally {

std::int32_t scoreWeek(Week& week) {
    week.weekScore = weekScore(week.healthSheet, week.indulgeSheet, week.exerciseSheet);
    return week.weekScore;
}

void keepScoredWeek(Week& week) {
    if (week.weekScore > 0)
        week.weeklyTotals.addWeek(scoreText(week.weekScore), week.weekScore);
}

void deleteMarks(Week& week) {
    for (Sheet* sheet : {&week.healthSheet, &week.indulgeSheet, &week.exerciseSheet})
        clearMarks(*sheet);
    week.weekScore = 0;
}

void titleSheetWithItems(Week& week, const Category& category, const SortLines& sort) {
    ItemList& items = week.items(category);
    std::vector<std::string> sorted = sort(items.takeTextLines().lines);
    const bool anyLine = !sorted.empty();
    week.sheet(category).setRowTitles(sorted);
    items.setLines({std::move(sorted), anyLine});
}

void showSheetRows(Week& week) {
    for (Sheet* sheet : {&week.healthSheet, &week.indulgeSheet, &week.exerciseSheet})
        sheet->setRowCount(shownSheetRows);
}

void parkSheets(Week& week) {
    for (const Category* category : {&healthyFood, &indulgences, &exercises})
        parkSelection(week.sheet(*category), *category);
}

} // namespace vimtally
