#pragma once

#include "record/sheet.h"
#include "storage/file_origin.h"

#include <optional>
#include <string>
#include <string_view>

namespace vimtally {

// Bounds on a sheet file's counts. The program's sheets are 8 x 101; these leave room for any
// hand-edited file while keeping a damaged count from taking the memory or the window with it.
inline constexpr int maxSheetRows = 10'000;
inline constexpr int maxSheetCols = 100;

// Fills the sheet from its file: row count, column count, then one comma-text line per row.
// Fails with "Cannot open file", "'...' is not a valid integer value", "List index out of
// bounds (n)" (n = the missing line's index = the file's line count), or a too-many message
// for a count past its bound (each count is checked before it is set, so a huge row count
// leaves the sheet as it was). A load that fails part-way keeps the counts already set and the
// rows already read. Gives what it read the sheet from.
FileOrigin loadGrid(Sheet& sheet, std::string_view fileName);

// What loadGrid does with the bytes it read, without the file: fills the sheet from a sheet
// file's text, failing as loadGrid does (fileName names the file in the messages), including the
// bound on the number of lines.
void readGrid(Sheet& sheet, std::string_view bytes, std::string_view fileName);

// The text saveGrid writes.
std::string gridText(const Sheet& sheet);

// Writes the counts and every row, each line followed by CR LF; readFrom as for
// replaceFileContents.
void saveGrid(const Sheet& sheet, std::string_view fileName,
              const std::optional<FileOrigin>& readFrom = std::nullopt);

} // namespace vimtally
