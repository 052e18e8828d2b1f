#pragma once

#include <string>
#include <sys/stat.h>

namespace vimtally {

enum class ReadFailure { None, CannotOpen, TooLarge };

struct RegularFileBytes {
    ReadFailure failure = ReadFailure::None;
    std::string bytes;
    struct stat status {}; // of the file read
};

// Reads a regular file whole, at most maxBytes of it (a file that grows past the bound while it is
// read is too large too). Anything else, a FIFO, a device, a directory, is looked at with stat
// only and never opened: opening a FIFO blocks until a writer comes, and reading a device such as
// /dev/zero never ends. A file that is swapped for another between the look and the open is
// refused as well.
RegularFileBytes readRegularFile(const std::string& path, std::size_t maxBytes);

} // namespace vimtally
