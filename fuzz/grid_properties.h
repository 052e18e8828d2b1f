#pragma once

#include "fuzz_check.h"
#include "record/error.h"
#include "record/sheet.h"
#include "storage/text_lines.h"

#include <string>
#include <string_view>
#include <vector>

// What both sheet-file harnesses check, the one through real files, the other on bytes alone.

inline std::vector<std::string> cellsOf(const vimtally::Sheet& sheet) {
    std::vector<std::string> cells;
    for (int r = 0; r < sheet.rowCount(); ++r)
        for (int c = 0; c < sheet.colCount(); ++c)
            cells.push_back(sheet.cell(c, r));
    return cells;
}

// A loaded row holds its items from column 0 and empty cells after them. Written and read
// again, an empty cell comes back as a single space unless it is the last of a row of two or
// more columns (a trailing comma gives no item).
inline std::vector<std::string> expectedAfterCycle(const vimtally::Sheet& sheet) {
    std::vector<std::string> cells;
    for (int r = 0; r < sheet.rowCount(); ++r)
        for (int c = 0; c < sheet.colCount(); ++c) {
            const std::string& cell = sheet.cell(c, r);
            const bool keptEmpty = sheet.colCount() >= 2 && c == sheet.colCount() - 1;
            cells.push_back(cell.empty() && !keptEmpty ? std::string(" ") : cell);
        }
    return cells;
}

inline bool sameShape(const vimtally::Sheet& a, const vimtally::Sheet& b) {
    return a.rowCount() == b.rowCount() && a.colCount() == b.colCount() &&
           a.fixedRows() == b.fixedRows() && a.fixedCols() == b.fixedCols();
}

// A sheet file's load fails only for a missing line (named by the file's line count), a bad
// count or a count past its bound.
inline void checkLoadFailure(const vimtally::Error& error, std::string_view bytes) {
    const std::string message = error.what();
    const std::string outOfBounds = "List index out of bounds (";
    if (message.starts_with(outOfBounds)) {
        const auto lineCount = vimtally::splitLines(bytes).lines.size();
        check(message == outOfBounds + std::to_string(lineCount) + ")",
              "a missing line is named by the file's line count");
    } else {
        check(message.ends_with("' is not a valid integer value") ||
                  message.starts_with("Sheet file hfood.txt has too many "),
              "a load fails only for a missing line, a bad count or a huge count");
    }
}
