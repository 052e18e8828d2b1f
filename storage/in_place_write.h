#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>

namespace vimtally {

// Writes the whole text into the existing file itself, for a folder that takes no new files (or
// will not let a new file be renamed over the old one) while the file itself may be written. The
// space is reserved first, and a text that cannot fit (full disk, quota, file size limit) is
// refused with "Stream write error (<name>)" before the file is touched; then the text is written
// from the start, the file cut to its length and synced. A text equal to the file's content is
// not written at all. Should a backup be a hard link to this file, it is made a copy of its own
// first, so that it keeps the old content. target is the file as looked at before (the one to
// write, not another that took its place). Throws "Cannot create file <name>" when the file
// cannot be opened for writing and "Stream write error (<name>)" when the text cannot be written
// whole.
void writeInPlace(const std::string& path, const struct stat& target, std::string_view bytes,
                  std::string_view name);

} // namespace vimtally
