#include "fuzz_check.h"
#include "grid_properties.h"
#include "record/error.h"
#include "record/sheet.h"
#include "storage/grid_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using vimtally::Sheet;

// The sheet-file harness without files: the same reading of bytes into a sheet and the same text
// written back, with no folder, names or fsync, so that a long run spends its time in the parser
// and the sheet. grid_file_fuzzer keeps the file path itself (names, replacement) under fuzzing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    Sheet loaded;
    try {
        vimtally::readGrid(loaded, bytes, "hfood.txt");
    } catch (const vimtally::Error& error) {
        checkLoadFailure(error, bytes);
        return 0;
    }

    const std::string written = vimtally::gridText(loaded);
    Sheet reloaded;
    vimtally::readGrid(reloaded, written, "hfood.txt");
    check(sameShape(reloaded, loaded), "a saved sheet loads with the same counts");
    check(cellsAfterCycle(loaded, reloaded, false),
          "a saved sheet loads with the same cells, empty ones between items as spaces");

    // From the first cycle on, the text is read and written unchanged.
    const std::string cycled = vimtally::gridText(reloaded);
    Sheet third;
    vimtally::readGrid(third, cycled, "hfood.txt");
    check(sameShape(third, reloaded) && cellsAfterCycle(reloaded, third, true),
          "a sheet read back after one cycle stays the same");
    check(vimtally::gridText(third) == cycled,
          "a sheet read back after one cycle is written the same");
    return 0;
}
