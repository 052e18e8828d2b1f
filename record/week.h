#pragma once

#include "record/item_list.h"
#include "record/sheet.h"
#include "record/text_lines.h"
#include "record/week_end.h"
#include "record/weekly_totals.h"

namespace vimtally {

struct Category;

// Everything the eight data files hold, and the week's score: the one owner of the week. Views
// show its parts and rules change them; whatever shows a part must go before the week does.
struct Week {
    Sheet healthSheet;
    Sheet indulgeSheet;
    Sheet exerciseSheet;
    ItemList healthItems;
    ItemList indulgeItems;
    ItemList exerciseItems;
    WeeklyTotals weeklyTotals;
    // The running total file as read: its first line holds the total (kept in weeklyTotals), the
    // other lines go back as they were.
    TextLines runningTotalFile;
    // What the last Calculate counted and whether Calculate and Delete may run; not saved.
    WeekEnd weekEnd;

    Sheet& sheet(const Category& category);
    const Sheet& sheet(const Category& category) const;
    ItemList& items(const Category& category);
    const ItemList& items(const Category& category) const;
};

} // namespace vimtally
