#pragma once

#include "storage/data_files.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace vimtally {

// Backups live in "vimtally-backups/<machine name>/<YYYY-MM-DD>/" inside the data folder, a
// subfolder, which the matching of data file names in the folder never looks into. Each machine
// that keeps the folder (a sync tool carries it whole) has a folder of its own there (machineName)
// and never looks into another's; day folders of the old layout, dated folders right in
// "vimtally-backups/", are left as they are too. A day folder is the program's own when its name
// is a date and it holds the marker file: only such folders are ever removed, and only the entries
// the program puts there (data file names, "<name>.changed-outside-HHMMSS").
inline constexpr std::string_view backupFolderName = "vimtally-backups";
inline constexpr std::string_view backupMarkerName = ".vimtally-backup";
inline constexpr std::size_t keptBackupDays = 30;

struct BackupOutcome {
    // The day's folder when it exists: "vimtally-backups/laptop-3f2a9c1b/2024-05-06".
    std::string folder;
    std::vector<std::string> problems; // what could not be done; none of it stops the save
    // Today's folder holds every data file: kept now, or on an earlier close today.
    bool dayKept = false;
};

// This machine's folder of backups, "vimtally-backups/<machine name>", which may not be made yet;
// the journals of writes in place live there too.
std::string machineBackupFolder();

// Called once at shut-down, before the first data file is replaced. The first time on a day it
// keeps every data file as it is now (every entry matching a name, without regard to case) in the
// day's folder: a hard link, free, since each save puts a new file in the old one's place; a copy
// where the file has other names (a hard link elsewhere, through which it could change) or cannot
// be linked, when the copy fits on the disk. A backup never costs the save: should the save run
// out of room, it takes back what the backups hold (makeRoomForSave). The folder is filled under
// a temporary name and then renamed, so a day's folder is whole or absent, and a later shut-down
// on the same day finds it and keeps nothing more. Then removes this machine's day folders beyond
// the keptBackupDays it made last: by the order they were made in, which each folder's marker
// holds, not by their dates, so that a clock that was wrong for a while never costs the backups of
// the days the program ran (and never today's). Gives up on what it cannot do, listing it. The
// folders it makes are the user's alone (0700).
BackupOutcome backUpDataFiles(std::chrono::local_seconds now,
                              std::span<const std::string_view> names = dataFileNamesRead);

// The day's backup folder, made (empty but for its marker) when missing; nullopt when it cannot be
// had, with the reason in problem.
std::optional<std::string> dayBackupFolder(std::chrono::local_days day, std::string& problem);

// Called when a save runs out of room while writing fd with needed bytes still to write: gives
// up, from this machine's day folder made earliest on, the old versions that only the program's
// backups still name (a backup never costs the save; an outside version kept there is never given
// up), until the disk has the room; takeBackupsGivenUp() names the day folders they were taken
// from. True when something was removed, so that the write may go on; false when the disk is not
// short of needed bytes (the failure is then not the backups' doing) or nothing could be given up.
bool makeRoomForSave(int fd, std::uint64_t needed);
std::vector<std::string> takeBackupsGivenUp();
// Writes the bytes whole at fd's offset; a disk that fills up first takes back the room the
// backups hold (makeRoomForSave). False, with errno set, when they cannot be written.
bool writeAllMakingRoom(int fd, std::string_view bytes);

// Copies the file at source to destination, readable by the user alone (through a temporary file
// beside it, renamed into place, so a destination that is a hard link to the source becomes a
// file of its own).
bool copyFileTo(const std::string& source, const std::string& destination);

// For a data file about to be written in place: every backup of this machine's that is a hard
// link to it is made a copy of its own first, or removed when that fails, since it would otherwise
// change with it.
void separateBackupLinks(const struct stat& file);

std::string dateText(std::chrono::local_days day); // "2024-05-06"
bool isDateName(std::string_view name);            // a name dateText gives

} // namespace vimtally
