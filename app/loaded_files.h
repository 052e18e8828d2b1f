#pragma once

#include "storage/data_files.h"

#include <bitset>

namespace vimtally {

// Which files start-up read completely. At exit a file that exists but was not read is left
// untouched, so a failed start-up never overwrites stored data with what it never loaded.
class LoadedFiles {
public:
    void markLoaded(DataFile file) { loaded_.set(static_cast<std::size_t>(file)); }
    bool isLoaded(DataFile file) const { return loaded_.test(static_cast<std::size_t>(file)); }
    // Writing is allowed for a file that was read, or that does not exist yet.
    bool mayWrite(DataFile file) const;

private:
    std::bitset<dataFiles.size()> loaded_;
};

} // namespace vimtally
