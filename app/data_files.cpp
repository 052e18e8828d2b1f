#include "app/data_files.h"

#include "storage/file_io.h"

namespace vimtally {

namespace {

// The table is indexed by the enumeration, so each row must stand at its file's place.
constexpr bool tableInEnumOrder() {
    for (std::size_t i = 0; i < dataFileNames.size(); ++i)
        if (static_cast<std::size_t>(dataFileNames[i].file) != i)
            return false;
    return true;
}
static_assert(tableInEnumOrder());

} // namespace

bool LoadedFiles::mayWrite(DataFile file) const {
    return isLoaded(file) || !dataFileExists(namesOf(file).nameWritten);
}

} // namespace vimtally
