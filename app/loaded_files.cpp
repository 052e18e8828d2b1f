/*
 * Looks on disk only when the file was not marked loaded.
 */
#include "app/loaded_files.h"

#include "storage/file_io.h"

namespace vimtally {

bool LoadedFiles::mayWrite(DataFile file) const {
    return isLoaded(file) || !dataFileExists(namesOf(file).nameWritten);
}

} // namespace vimtally
