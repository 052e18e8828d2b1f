#include "app/huge_page_heap.h"

#include "storage/data_files.h"
#include "storage/file_names.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/prctl.h>
#include <unistd.h>

namespace vimtally {

namespace {

constexpr const char* tunablesVariable = "GLIBC_TUNABLES";
constexpr const char* hugePageHeap = "glibc.malloc.hugetlb=1";

// Below this the faults cost a few milliseconds, less than starting again (about 400,000 lines).
constexpr std::uintmax_t largeDataBytes = std::uintmax_t{8} << 20;

// The bytes of the regular files in the current folder that start-up may read as data files.
std::uintmax_t dataFileBytes() {
    std::uintmax_t total = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
        const std::string name = entry.path().filename().string();
        const bool dataFile = std::any_of(
            dataFileNamesRead.begin(), dataFileNamesRead.end(),
            [&](std::string_view dataName) { return equalsIgnoringAsciiCase(name, dataName); });
        // Follows links, as reading does; a FIFO or a device is never opened here.
        std::error_code unreadable;
        if (!dataFile || !entry.is_regular_file(unreadable))
            continue;
        const std::uintmax_t size = entry.file_size(unreadable);
        if (!unreadable)
            total += size;
    }
    return total;
}

} // namespace

void restartWithHugePageHeapIfLarge(char** argv) {
    const char* set = std::getenv(tunablesVariable);
    const std::string_view tunables = set != nullptr ? set : "";
    // Ours, from the restart: the heap has taken it, and programs started from the window (the
    // web browser) should not. Started again through /proc/self/exe, the process was named "exe"
    // by the kernel: it takes its own name back, by which pgrep and system monitors find it.
    if (tunables == hugePageHeap) {
        unsetenv(tunablesVariable);
        if (argv[0] != nullptr) {
            const char* slash = std::strrchr(argv[0], '/');
            ::prctl(PR_SET_NAME, slash != nullptr ? slash + 1 : argv[0]);
        }
    }
    if (!tunables.empty())
        return;
    if (dataFileBytes() < largeDataBytes)
        return;
    setenv(tunablesVariable, hugePageHeap, 1);
    execv("/proc/self/exe", argv);
    unsetenv(tunablesVariable); // not restarted: go on as we are
}

} // namespace vimtally
