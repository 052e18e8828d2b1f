#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace vimtally::bench {

// The program's files live in the current directory, so each benchmark runs inside a fresh
// folder under VIMTALLY_BENCH_DIR (default: the system's temporary folder), removed afterwards.
class DataFolder {
public:
    DataFolder() : previous_(std::filesystem::current_path()) {
        const char* base = std::getenv("VIMTALLY_BENCH_DIR");
        const std::filesystem::path root =
            base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
        std::string pattern = (root / "vimtally-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder under " + root.string());
        folder_ = pattern;
        std::filesystem::current_path(folder_);
    }
    ~DataFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

} // namespace vimtally::bench
