#pragma once

#include "storage/file_origin.h"
#include "storage/text_lines.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vimtally {

// A data file as start-up read it: its bytes (or lines) and where they came from.
struct DataFileBytes {
    std::string bytes;
    FileOrigin origin;
};
struct DataFileLines {
    TextLines text;
    FileOrigin origin;
};

// Reads a file of the current directory whole (name matched without regard to case; of two
// names that differ in case only, the one spelt as asked wins). Only a regular file is read:
// a FIFO, a device or a directory is refused without being opened, and so is a file past the
// bounds of data_limits.h, checked before it is read. Throws "Cannot open file <name>" or
// "File <name> is too large (over 32 MiB)", and for lines "File <name> has too many lines
// (over 1048576)".
DataFileBytes readDataFile(std::string_view name);
DataFileLines readDataLines(std::string_view name);

bool dataFileExists(std::string_view name);

// Replaces a file's whole content so that a failure never leaves it damaged: the text goes to
// a temporary file in the same directory, is flushed and synced, and is renamed over the old
// file only when complete; the directory is synced too. The old file's owner, permission bits and
// extended attributes (POSIX ACLs included) are kept. A file or directory with no write
// permission bit counts as read-only, for root too. A file that is a symbolic link is replaced
// where it points, so the link stays. Only a regular file is ever replaced.
// readFrom, what start-up read of the file: the write then goes to that very directory entry
// while it exists, even when another name differing in case only sits beside it. Without it,
// or once that entry is gone, an existing name matching without regard to case is written, and
// a new file is made under the name given.
// When the folder takes no new files (or refuses the rename) while the file itself may be
// written, and when the new file could not carry the old one's attributes, the file is written in
// place instead (in_place_write.h).
// A new file is readable and writable by the user alone (0600).
// Throws "Cannot create file <name>" when the file cannot be created or replaced and
// "Stream write error (<name>)" when the text cannot be written whole; the old file is then
// untouched and no temporary file is left.
void replaceFileContents(std::string_view name, std::string_view bytes,
                         const std::optional<FileOrigin>& readFrom = std::nullopt);

void writeListFile(std::string_view name, const std::vector<std::string>& lines,
                   const std::optional<FileOrigin>& readFrom = std::nullopt);
void writeEditorFile(std::string_view name, const TextLines& text,
                     const std::optional<FileOrigin>& readFrom = std::nullopt);

} // namespace vimtally
