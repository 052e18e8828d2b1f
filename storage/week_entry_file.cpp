#include "storage/week_entry_file.h"

#include "record/error.h"
#include "record/messages.h"
#include "storage/file_io.h"
#include "storage/regular_file.h"
#include "storage/text_lines.h"

#include <cerrno>
#include <charconv>
#include <sys/stat.h>
#include <unistd.h>

namespace vimtally {

namespace {

// An entry is a score text; a long one comes only from an edited file.
constexpr std::size_t maxWeekEntryBytes = std::size_t{64} * 1024;

} // namespace

std::optional<WeekEntry> weekEntryAt(const std::vector<std::string>& entries,
                                     std::optional<std::size_t> row) {
    if (!row)
        return std::nullopt;
    return WeekEntry{*row, entries[*row]};
}

std::optional<std::size_t> weekEntryRow(const std::optional<WeekEntry>& entry,
                                        const std::vector<std::string>& entries) {
    if (entry && entry->row < entries.size() && entries[entry->row] == entry->text)
        return entry->row;
    return std::nullopt;
}

std::optional<WeekEntry> readWeekEntry() {
    const RegularFileBytes file =
        readRegularFile(std::string(weekEntryFileName), maxWeekEntryBytes);
    if (file.failure != ReadFailure::None)
        return std::nullopt;
    TextLines text = splitLines(file.bytes);
    if (text.lines.size() != 2)
        return std::nullopt;
    const std::string& rowText = text.lines.front();
    std::size_t row = 0;
    const auto [end, error] = std::from_chars(rowText.data(), rowText.data() + rowText.size(), row);
    if (error != std::errc() || end != rowText.data() + rowText.size() || rowText.empty())
        return std::nullopt;
    return WeekEntry{row, std::move(text.lines.back())};
}

void writeWeekEntry(const std::optional<WeekEntry>& entry) {
    const std::string name(weekEntryFileName);
    // The file is the program's own: anything else by its name (a link, say, which the data
    // files' writing would follow) is taken away rather than written through.
    struct stat status {};
    const bool plainFile = ::lstat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    if (!entry || !plainFile) {
        if (::unlink(name.c_str()) != 0 && errno != ENOENT)
            throw Error(messages::cannotCreateFile(weekEntryFileName));
        if (!entry)
            return;
    }
    const std::string text = joinListLines({std::to_string(entry->row), entry->text});
    // Written again, it would only look changed to a sync tool.
    if (const RegularFileBytes now = readRegularFile(name, maxWeekEntryBytes);
        now.failure == ReadFailure::None && now.bytes == text)
        return;
    replaceFileContents(weekEntryFileName, text);
}

} // namespace vimtally
