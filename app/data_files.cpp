#include "app/data_files.h"

#include "storage/file_io.h"

namespace vimtally {

bool LoadedFiles::mayWrite(DataFile file, std::string_view name) const {
    return isLoaded(file) || !dataFileExists(name);
}

} // namespace vimtally
