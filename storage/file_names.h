#pragma once

#include "storage/file_origin.h"

#include <optional>
#include <string>
#include <string_view>

namespace vimtally {

// Equal when only ASCII letters differ in case; other bytes must match exactly.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Data files live in the current directory and their names are matched without regard to
// ASCII letter case: the name of the existing entry that matches, if any (an exact match wins).
std::optional<std::string> findFileName(std::string_view name);

// The name to write under: the existing file's own name, or the name as given.
std::string fileNameToWrite(std::string_view name);

// The name to replace: the very entry start-up read while it exists (so that of "hfood.txt" and
// "Hfood.txt" side by side, the one read is the one written), else the name to write under.
std::string nameToReplace(std::string_view name, const std::optional<FileOrigin>& readFrom);

// A data file that is a symbolic link is followed only where nobody but the user could have made
// it: the link is the user's, or no other user may write the folder. Otherwise another user who
// shares the folder could point it at any file of the user's, which the close would rewrite and
// whose lines would land in the week. True for an entry that is no link.
bool mayFollow(const std::string& entry);

} // namespace vimtally
