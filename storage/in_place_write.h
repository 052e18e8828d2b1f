#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>

namespace vimtally {

// Writes the whole text into the existing file itself, for a folder that takes no new files (or
// will not let a new file be renamed over the old one) while the file itself may be written. The
// space is reserved first, and a text that cannot fit (full disk, quota, file size limit) is
// refused with "Stream write error (<name>)" before the file is touched. The text is then kept in
// a journal (in_place_journal.h), from which the next start completes a write that a kill cut
// short, and written from the start, the file cut to its length and synced. A text equal to the
// file's content is not written at all. Should a backup be a hard link to this file, it is made a
// copy of its own first, so that it keeps the old content. target is the file as looked at before
// (the one to write, not another that took its place); entry is the data folder's entry for it,
// which the journal names. Throws "Cannot create file <name>" when
// the file cannot be opened for writing and "Stream write error (<name>)" when the text cannot be
// written whole.
void writeInPlace(const std::string& path, std::string_view entry, const struct stat& target,
                  std::string_view bytes, std::string_view name);

// Writes the whole text into the open file from its start, cuts the file to the text's length
// and syncs it; false on any failure.
bool writeWholeInPlace(int fd, std::string_view bytes);

} // namespace vimtally
