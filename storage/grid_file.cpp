/*
 * Converts between a sheet and its file's text. Loading reads the file whole before readGrid
 * touches the sheet, then fills the caller's sheet step by step, so each check stands before the
 * change it guards. Saving builds the complete text in memory first and hands it over in one
 * piece.
 */
#include "storage/grid_file.h"

#include "record/error.h"
#include "record/integer_text.h"
#include "record/messages.h"
#include "storage/comma_text.h"
#include "storage/data_limits.h"
#include "storage/file_io.h"
#include "storage/text_lines.h"

#include <string>
#include <vector>

namespace vimtally {

namespace {

const std::string& lineAt(const std::vector<std::string>& lines, std::size_t index) {
    // Stops a file shorter than its row count promises: with 8 rows but only 9 lines, the last row
    // asks for index 9 and fails here.
    if (index >= lines.size())
        throw Error(messages::listIndexOutOfBounds(static_cast<long long>(index)));
    return lines[index];
}

} // namespace

FileOrigin loadGrid(Sheet& sheet, std::string_view fileName) {
    DataFileBytes file = readDataFile(fileName);
    readGrid(sheet, file.bytes, fileName);
    // Reached only when readGrid did not throw, so an origin is never returned for a half-filled
    // sheet.
    return std::move(file.origin);
}

void readGrid(Sheet& sheet, std::string_view bytes, std::string_view fileName) {
    // Counted before splitting, so that a text with too many lines is never turned into a vector
    // of strings.
    if (countLines(bytes) > maxDataFileLines)
        throw Error(messages::tooManyLines(fileName, static_cast<long long>(maxDataFileLines)));
    const std::vector<std::string> lines = splitLines(bytes).lines;

    const std::int32_t rows = readInteger(lineAt(lines, 0));
    if (rows > maxSheetRows)
        throw Error(messages::tooManySheetRows(fileName, rows, maxSheetRows));
    sheet.setRowCount(rows);

    const std::int32_t cols = readInteger(lineAt(lines, 1));
    if (cols > maxSheetCols)
        throw Error(messages::tooManySheetColumns(fileName, cols, maxSheetCols));
    sheet.setColCount(cols);

    // Row r stands at index r + 2, after the two count lines.
    for (int r = 0; r < sheet.rowCount(); ++r)
        sheet.setRow(r, readCommaText(lineAt(lines, static_cast<std::size_t>(r) + 2)));
}

std::string gridText(const Sheet& sheet) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(sheet.rowCount()) + 2);
    lines.push_back(plainDecimal(sheet.rowCount()));
    lines.push_back(plainDecimal(sheet.colCount()));
    for (int r = 0; r < sheet.rowCount(); ++r)
        lines.push_back(writeCommaText(sheet.row(r)));
    return joinListLines(lines);
}

void saveGrid(const Sheet& sheet, std::string_view fileName,
              const std::optional<FileOrigin>& readFrom) {
    replaceFileContents(fileName, gridText(sheet), readFrom);
}

} // namespace vimtally
