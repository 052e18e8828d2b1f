#pragma once

#include "storage/file_origin.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vimtally {

enum class FileChange {
    Unchanged,      // the same bytes as start-up read (even in another file, as a sync tool makes)
    Gone,           // no file to replace any more
    Replaced,       // another file, or no regular file, now stands there with other content
    ContentChanged, // the same file, written over
};

// Compares what start-up read with what stands now where the write of name would go
// (nameToReplace): by content, since sync tools and restores keep modification times. Throws
// "Cannot open file <name>" when a file that may be unchanged cannot be read to tell.
FileChange changeSince(const FileOrigin& readFrom, std::string_view name);

// What the window tells the user of a data file changed outside the program while it ran.
struct OutsideChange {
    std::string fileName; // the data file, spelt as it is in the folder
    FileChange change = FileChange::Unchanged;
    // Where the outside version is kept, relative to the data folder, as
    // "vimtally-backups/laptop-3f2a9c1b/2024-05-06/mem1.txt.changed-outside-142233"; empty when
    // not kept.
    std::string keptAs;
    std::string problem; // why it could not be kept
};

// Called at shut-down just before the file is replaced. When the file changed since start-up read
// it, keeps the outside version in this machine's day backup folder: a hard link, or a copy where a
// link cannot be made or the file has other names (through which the kept version would change). A
// file that is gone has no version to keep, and one that is not a regular file is left alone (the
// write refuses to replace it). Gives nothing when the file is unchanged; throws as changeSince
// does.
std::optional<OutsideChange> checkOutsideChange(const FileOrigin& readFrom, std::string_view name,
                                                std::chrono::local_seconds now);

// One sentence for the close's error box: which file, and where its other version is.
std::string describe(const OutsideChange& change);

} // namespace vimtally
