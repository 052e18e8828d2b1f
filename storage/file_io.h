#pragma once

#include "storage/text_lines.h"

#include <string>
#include <string_view>
#include <vector>

namespace vimtally {

// Reads a file of the current directory whole (name matched without regard to case).
// Throws "Cannot open file <name>" when it cannot be opened.
std::string readFileBytes(std::string_view name);
TextLines readTextLines(std::string_view name);

bool dataFileExists(std::string_view name);

// Replaces a file's whole content so that a failure never leaves it damaged: the text goes to
// a temporary file in the same directory, is flushed and synced, and is renamed over the old
// file only when complete; the directory is synced too. The old file's permission bits are kept.
// A file or directory with no write permission bit counts as read-only, for root too. A file
// that is a symbolic link is replaced where it points, so the link stays.
// Throws "Cannot create file <name>" when the file cannot be created or replaced and
// "Stream write error" when the text cannot be written whole; the old file is then untouched
// and no temporary file is left.
void replaceFileContents(std::string_view name, std::string_view bytes);

void writeListFile(std::string_view name, const std::vector<std::string>& lines);
void writeEditorFile(std::string_view name, const TextLines& text);

} // namespace vimtally
