#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vimtally {

// Which entry of the weekly totals the current week's Calculate made, kept beside the data files
// so that a week closed after Calculate and opened again is still counted once. Two lines: the
// entry's row, counted from 0, and the entry's text.
inline constexpr std::string_view weekEntryFileName = ".vimtally-week";

struct WeekEntry {
    std::size_t row;
    std::string text;
    friend bool operator==(const WeekEntry&, const WeekEntry&) = default;
};

// The entry of entries at row, as the file names it; nothing for no row.
std::optional<WeekEntry> weekEntryAt(const std::vector<std::string>& entries,
                                     std::optional<std::size_t> row);

// The entry's row in entries while that row still holds its text; nothing otherwise.
std::optional<std::size_t> weekEntryRow(const std::optional<WeekEntry>& entry,
                                        const std::vector<std::string>& entries);

// Nothing when the file is missing, unreadable or not of that form: the week then has no entry,
// as in a folder that never had the file.
std::optional<WeekEntry> readWeekEntry();

// Writes the entry, or removes the file when the week has none. Throws "Cannot create file
// .vimtally-week" or "Stream write error (.vimtally-week)".
void writeWeekEntry(const std::optional<WeekEntry>& entry);

} // namespace vimtally
