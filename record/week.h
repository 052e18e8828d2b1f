#pragma once

#include "record/item_list.h"
#include "record/sheet.h"
#include "record/sheet_rules.h"
#include "record/text_lines.h"
#include "record/week_end.h"
#include "record/weekly_totals.h"

namespace vimtally {

// Everything the eight data files hold, and the week's end: the one owner of the week. Views
// show its parts and rules change them; whatever shows a part must go before the week does.
struct Week {
    // A sheet and an item list for each category, by its index.
    std::array<Sheet, categories.size()> sheets;
    std::array<ItemList, categories.size()> itemLists;
    WeeklyTotals weeklyTotals;
    // The running total file as read: its first line holds the total (kept in weeklyTotals), the
    // other lines go back as they were.
    TextLines runningTotalFile;
    // What the last Calculate counted and whether Calculate and Delete may run; not saved.
    WeekEnd weekEnd;

    Sheet& sheet(const Category& category) { return sheets[category.index]; }
    const Sheet& sheet(const Category& category) const { return sheets[category.index]; }
    ItemList& items(const Category& category) { return itemLists[category.index]; }
    const ItemList& items(const Category& category) const { return itemLists[category.index]; }
};

} // namespace vimtally
