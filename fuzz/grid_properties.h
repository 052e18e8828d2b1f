#pragma once

#include "fuzz_check.h"
#include "record/error.h"
#include "record/sheet.h"
#include "storage/text_lines.h"

#include <string>
#include <string_view>

// What both sheet-file harnesses check, the one through real files, the other on bytes alone.

// A cell of a loaded row as it comes back once written and read again: an empty cell comes back
// as a single space unless it is the last of a row of two or more columns (a trailing comma gives
// no item). Compared cell by cell, without copies, to keep each execution cheap.
inline std::string_view afterCycle(const vimtally::Sheet& sheet, int c, int r) {
    const std::string& cell = sheet.cell(c, r);
    const bool keptEmpty = sheet.colCount() >= 2 && c == sheet.colCount() - 1;
    return cell.empty() && !keptEmpty ? std::string_view(" ") : std::string_view(cell);
}

inline bool sameShape(const vimtally::Sheet& a, const vimtally::Sheet& b) {
    return a.rowCount() == b.rowCount() && a.colCount() == b.colCount() &&
           a.fixedRows() == b.fixedRows() && a.fixedCols() == b.fixedCols();
}

// The sheet read back holds each cell of the one written as afterCycle gives it (the shapes
// being the same); with cycled, each cell exactly.
inline bool cellsAfterCycle(const vimtally::Sheet& written, const vimtally::Sheet& readBack,
                            bool cycled) {
    for (int r = 0; r < written.rowCount(); ++r)
        for (int c = 0; c < written.colCount(); ++c)
            if (readBack.cell(c, r) !=
                (cycled ? std::string_view(written.cell(c, r)) : afterCycle(written, c, r)))
                return false;
    return true;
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
