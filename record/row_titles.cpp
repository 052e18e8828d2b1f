#include "record/row_titles.h"

#include "record/sheet_rules.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace vimtally {

namespace {

// The rows' titles, column 0 of each row (an item, or blank past the list), and how many rows
// the list titles.
struct RowTitles {
    std::vector<std::string> names;
    std::size_t titled;
};

RowTitles rowTitles(const std::vector<std::string>& sortedItems, int rowCount) {
    const std::size_t first = !sortedItems.empty() && !isBlank(sortedItems.front()) ? 1 : 0;
    RowTitles titles{std::vector<std::string>(static_cast<std::size_t>(rowCount)),
                     std::min(sortedItems.size() + first, static_cast<std::size_t>(rowCount))};
    for (std::size_t row = first; row < titles.titled; ++row)
        titles.names[row] = sortedItems[row - first];
    return titles;
}

struct SavedRow {
    std::string name;
    std::vector<std::string> days; // columns 1 on
    bool holdsText = false;
};

SavedRow savedRow(const Sheet& sheet, int row) {
    std::vector<std::string> cells = sheet.row(row);
    SavedRow saved{std::move(cells.front()), {}, false};
    saved.days.assign(std::make_move_iterator(cells.begin() + 1),
                      std::make_move_iterator(cells.end()));
    saved.holdsText = std::any_of(saved.days.begin(), saved.days.end(),
                                  [](const std::string& cell) { return !isBlank(cell); });
    return saved;
}

// Day cells for a row nothing moves to: its own blank cells stay as they were (a saved sheet
// keeps them as single spaces), and text that moved away leaves an empty cell.
std::vector<std::string> leftBehind(const SavedRow& saved) {
    std::vector<std::string> days = saved.days;
    for (std::string& cell : days)
        if (!isBlank(cell))
            cell.clear();
    return days;
}

} // namespace

void titleRowsKeepingMarks(Sheet& sheet, const std::vector<std::string>& sortedItems) {
    const int rowCount = sheet.rowCount();
    auto [names, titled] = rowTitles(sortedItems, rowCount);

    std::vector<SavedRow> saved;
    saved.reserve(static_cast<std::size_t>(rowCount));
    for (int row = 0; row < rowCount; ++row)
        saved.push_back(row < firstItemRow ? SavedRow{} : savedRow(sheet, row));

    // Where each listed name stands now, repeated names in order.
    std::unordered_map<std::string_view, std::deque<std::size_t>> rowsNamed;
    for (std::size_t row = firstItemRow; row < titled; ++row)
        if (!isBlank(names[row]))
            rowsNamed[names[row]].push_back(row);

    std::vector<std::optional<std::size_t>> from(static_cast<std::size_t>(rowCount));
    std::vector<std::size_t> unlisted; // rows with text whose item is not listed, in order
    for (std::size_t row = firstItemRow; row < saved.size(); ++row) {
        const std::string& name = saved[row].name;
        auto named = isBlank(name) ? rowsNamed.end() : rowsNamed.find(name);
        if (named != rowsNamed.end() && !named->second.empty()) {
            from[named->second.front()] = row;
            named->second.pop_front();
        } else if (saved[row].holdsText) {
            unlisted.push_back(row);
        }
    }

    // An unlisted row stays where it stands when nothing else goes there and its name can stay
    // with it: past the listed items, or a blank name on a row titled blank.
    std::vector<std::size_t> moving;
    for (std::size_t row : unlisted) {
        const bool nameStays = row >= titled || (isBlank(names[row]) && isBlank(saved[row].name));
        if (!from[row] && nameStays) {
            from[row] = row;
            names[row] = saved[row].name;
        } else {
            moving.push_back(row);
        }
    }
    std::size_t freeRow = std::max<std::size_t>(titled, firstItemRow);
    std::vector<std::size_t> crowded; // no free row left
    for (std::size_t row : moving) {
        while (freeRow < from.size() && from[freeRow])
            ++freeRow;
        if (freeRow == from.size()) {
            crowded.push_back(row);
            continue;
        }
        from[freeRow] = row;
        names[freeRow] = saved[row].name;
    }

    sheet.setCell(0, 0, names.front());
    for (std::size_t row = firstItemRow; row < saved.size(); ++row) {
        std::vector<std::string> cells{names[row]};
        const std::vector<std::string> days =
            from[row] ? saved[*from[row]].days : leftBehind(saved[row]);
        cells.insert(cells.end(), days.begin(), days.end());
        sheet.setRow(static_cast<int>(row), cells);
    }
    for (std::size_t row : crowded) {
        const std::vector<std::string>& days = saved[row].days;
        for (std::size_t day = 0; day < days.size(); ++day) {
            const int col = static_cast<int>(day) + 1;
            if (isBlank(sheet.cell(col, static_cast<int>(row))))
                sheet.setCell(col, static_cast<int>(row), days[day]);
        }
    }
}

} // namespace vimtally
