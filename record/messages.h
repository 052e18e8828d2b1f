#pragma once

#include <string>
#include <string_view>
#include <vector>

// The system's own error messages, filled in. Names are byte strings as asked for.
namespace vimtally::messages {

std::string cannotOpenFile(std::string_view fileName);
std::string cannotCreateFile(std::string_view fileName);
std::string listIndexOutOfBounds(long long index);
// A sheet file whose count is beyond what the program holds.
std::string tooManySheetRows(std::string_view fileName, long long count, int max);
std::string tooManySheetColumns(std::string_view fileName, long long count, int max);
std::string notAValidInteger(std::string_view text);
// A data file beyond what the program reads: "File mem1.txt is too large (over 32 MiB)".
std::string fileTooLarge(std::string_view fileName, std::string_view bound);
std::string tooManyLines(std::string_view fileName, long long bound);
std::string cannotAccessUrl(std::string_view url);
std::string protocolNotRecognised(std::string_view url);

// A data file another program changed while the program ran, told at the close.
std::string changedOutsideKept(std::string_view fileName, std::string_view keptAs);
std::string changedOutsideNotKept(std::string_view fileName, std::string_view problem);
std::string removedOutside(std::string_view fileName);

// Today's backup could not be kept (told once a day): "Today's backup of the files could not be
// kept (Cannot make the backup folder vimtally-backups: Permission denied)".
std::string backupNotKept(const std::vector<std::string>& problems);
// Old versions taken out of a day's backup folder so that a save on a full disk could finish:
// "Backups in vimtally-backups/laptop-3f2a9c1b/2024-05-06 were given up to make room for saving the
// files".
std::string backupsGivenUp(std::string_view dayFolder);

// A text that could not be written whole: "Stream write error (cfig.vtz)".
std::string streamWriteError(std::string_view fileName);
// A write in place that a killed program left unfinished, and that the next start cannot finish.
std::string cannotCompleteSave(std::string_view fileName, std::string_view keptIn);
// Such a write whose file another program wrote since the kill: the start leaves that version.
std::string changedAfterCutShortSave(std::string_view fileName, std::string_view keptIn);
// A data file that is a link another user could have made: "mem3.txt is a link another user may
// have put in this folder; Vimtally does not follow it".
std::string linkNotFollowed(std::string_view fileName);
// A program run by root in a folder that belongs to another user.
std::string rootInOthersFolder(std::string_view owner);
// A second start in a folder where a copy runs (the error box adds the full stop).
inline constexpr std::string_view alreadyOpenInFolder = "Vimtally is already open in this folder";
inline constexpr std::string_view unableToInsertLine = "Unable to insert a line";
inline constexpr std::string_view integerOverflow = "Integer overflow";

// Text from a file is quoted into a message at most this long, so that a damaged file with a
// huge line still gives a readable error box.
inline constexpr std::size_t maxQuotedBytes = 4095;

} // namespace vimtally::messages
