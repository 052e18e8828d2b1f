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

// Where each row's day cells come from once the sheet is titled anew, and its name.
class NewRows {
public:
    NewRows(std::vector<std::string> names, std::size_t titled, const std::vector<SavedRow>& saved)
        : names_(std::move(names)), titled_(titled), saved_(saved), from_(saved.size()) {}

    // Each saved row goes to the row the new titles give its name; the rows with text whose item
    // is not listed are given back, in order.
    std::vector<std::size_t> placeListed();
    // Those rows stay where they stand when nothing else goes there and their name can stay with
    // them (past the listed items, or a blank name on a row titled blank); the others go to the
    // first free rows after the listed items. Gives back the rows that found no room.
    std::vector<std::size_t> placeUnlisted(const std::vector<std::size_t>& unlisted);
    void writeInto(Sheet& sheet) const;

private:
    std::vector<std::string> names_;
    std::size_t titled_;
    const std::vector<SavedRow>& saved_;
    std::vector<std::optional<std::size_t>> from_;
};

std::vector<std::size_t> NewRows::placeListed() {
    // Where each listed name stands now, repeated names in order.
    std::unordered_map<std::string_view, std::deque<std::size_t>> rowsNamed;
    for (std::size_t row = firstItemRow; row < titled_; ++row)
        if (!isBlank(names_[row]))
            rowsNamed[names_[row]].push_back(row);
    std::vector<std::size_t> unlisted;
    for (std::size_t row = firstItemRow; row < saved_.size(); ++row) {
        const std::string& name = saved_[row].name;
        auto named = isBlank(name) ? rowsNamed.end() : rowsNamed.find(name);
        if (named != rowsNamed.end() && !named->second.empty()) {
            from_[named->second.front()] = row;
            named->second.pop_front();
        } else if (saved_[row].holdsText) {
            unlisted.push_back(row);
        }
    }
    return unlisted;
}

std::vector<std::size_t> NewRows::placeUnlisted(const std::vector<std::size_t>& unlisted) {
    std::vector<std::size_t> moving;
    for (std::size_t row : unlisted) {
        const bool nameStays =
            row >= titled_ || (isBlank(names_[row]) && isBlank(saved_[row].name));
        if (!from_[row] && nameStays) {
            from_[row] = row;
            names_[row] = saved_[row].name;
        } else {
            moving.push_back(row);
        }
    }
    std::size_t freeRow = std::max<std::size_t>(titled_, firstItemRow);
    std::vector<std::size_t> crowded;
    for (std::size_t row : moving) {
        while (freeRow < from_.size() && from_[freeRow])
            ++freeRow;
        if (freeRow == from_.size()) {
            crowded.push_back(row);
            continue;
        }
        from_[freeRow] = row;
        names_[freeRow] = saved_[row].name;
    }
    return crowded;
}

void NewRows::writeInto(Sheet& sheet) const {
    sheet.setCell(0, 0, names_.front());
    for (std::size_t row = firstItemRow; row < saved_.size(); ++row) {
        std::vector<std::string> cells{names_[row]};
        const std::vector<std::string> days =
            from_[row] ? saved_[*from_[row]].days : leftBehind(saved_[row]);
        cells.insert(cells.end(), days.begin(), days.end());
        sheet.setRow(static_cast<int>(row), cells);
    }
}

// A row with no room left keeps its text in its old place, in the cells that are empty there.
void keepInPlace(Sheet& sheet, int row, const SavedRow& saved) {
    for (std::size_t day = 0; day < saved.days.size(); ++day) {
        const int col = static_cast<int>(day) + 1;
        if (isBlank(sheet.cell(col, row)))
            sheet.setCell(col, row, saved.days[day]);
    }
}

} // namespace

void titleRowsKeepingMarks(Sheet& sheet, const std::vector<std::string>& sortedItems) {
    const int rowCount = sheet.rowCount();
    std::vector<SavedRow> saved;
    saved.reserve(static_cast<std::size_t>(rowCount));
    for (int row = 0; row < rowCount; ++row)
        saved.push_back(row < firstItemRow ? SavedRow{} : savedRow(sheet, row));

    auto [names, titled] = rowTitles(sortedItems, rowCount);
    NewRows rows(std::move(names), titled, saved);
    const std::vector<std::size_t> crowded = rows.placeUnlisted(rows.placeListed());
    rows.writeInto(sheet);
    for (std::size_t row : crowded)
        keepInPlace(sheet, static_cast<int>(row), saved[row]);
}

} // namespace vimtally
