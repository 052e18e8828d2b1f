#include "fuzz_check.h"
#include "grid_properties.h"
#include "record/error.h"
#include "record/sheet.h"
#include "storage/grid_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using vimtally::Sheet;

namespace {

fs::path workDir;

void removeWorkDir() {
    std::error_code ignored;
    fs::remove_all(workDir, ignored);
}

void writeFile(const char* name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    check(out.good(), "the input file is written");
}

std::string readFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool onlyEntryIs(const char* name) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    return names.size() == 1 && names.front() == name;
}

// Sheet files are found in the current directory, so each input is run inside a directory of
// our own (on tmpfs when there is one, where the writes' fsync costs nothing). libFuzzer's own
// paths are relative to the directory it was started in, so that one is restored after each run.
class InWorkDir {
public:
    InWorkDir() : previous_(fs::current_path()) { fs::current_path(workDir); }
    InWorkDir(const InWorkDir&) = delete;
    InWorkDir& operator=(const InWorkDir&) = delete;
    ~InWorkDir() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "vimtally-fuzz.XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr, "a work directory is made");
    workDir = pattern;
    std::atexit(removeWorkDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const InWorkDir inWorkDir;
    writeFile("hfood.txt", bytes);

    Sheet loaded;
    try {
        vimtally::loadGrid(loaded, "hfood.txt");
    } catch (const vimtally::Error& error) {
        checkLoadFailure(error, bytes);
        return 0;
    }

    // The name differs in case only, so the existing file is replaced and keeps its name.
    vimtally::saveGrid(loaded, "Hfood.txt");
    check(onlyEntryIs("hfood.txt"),
          "saving replaces the file under its own name, leaving no other");

    Sheet reloaded;
    vimtally::loadGrid(reloaded, "hfood.txt");
    check(sameShape(reloaded, loaded), "a saved sheet loads with the same counts");
    check(cellsAfterCycle(loaded, reloaded, false),
          "a saved sheet loads with the same cells, empty ones between items as spaces");

    // From the first cycle on, the file is read and written unchanged.
    vimtally::saveGrid(reloaded, "hfood.txt");
    const std::string cycled = readFile("hfood.txt");
    Sheet third;
    vimtally::loadGrid(third, "hfood.txt");
    check(sameShape(third, reloaded) && cellsAfterCycle(reloaded, third, true),
          "a sheet read back after one cycle stays the same");
    vimtally::saveGrid(third, "hfood.txt");
    check(readFile("hfood.txt") == cycled, "a sheet read back after one cycle is written the same");
    return 0;
}
