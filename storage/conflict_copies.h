#pragma once

#include "storage/data_files.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vimtally {

// A sync tool that finds a file changed on two machines before they met keeps one version under
// the file's name and the other beside it, under a name of its own: Syncthing's
// "Hfood.sync-conflict-20261220-101500-ABCDEFG.txt", Nextcloud's
// "Hfood (conflicted copy 2026-12-20 101500).txt", Dropbox's
// "Hfood (Anna's conflicted copy 2026-12-20).txt". The data file a folder entry is such a copy
// of, if it is one (names matched without regard to case, as the data files are).
std::optional<DataFile> conflictCopyOf(std::string_view entry);

// Called at start-up, under the folder's lock and before the first data file is read. Every
// conflict copy of a data file is put together with the file, three ways, the base being the
// newest version in the backups that is neither of the two (the day's backup, which both machines
// took before they changed the file, is that common version); a copy that cannot be put together
// without losing or doubling a mark, an item or a week is left as it is. The day's backup is kept
// first, holding the files as they were; then every copy, merged or not, moves into it, so that
// none stays beside the data files. Gives the one message that tells what was merged and what was
// left and where; nothing when the folder holds no copy.
std::optional<std::string> settleConflictCopies(std::chrono::local_seconds now);

} // namespace vimtally
