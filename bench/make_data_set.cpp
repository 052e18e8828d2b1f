#include "bench/data_set.h"

#include <cstdio>
#include <filesystem>

// Writes the full data set into a folder: make_data_set FOLDER
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_data_set FOLDER\n");
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        std::filesystem::current_path(argv[1]);
        vimtally::bench::writeFullDataSet();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_data_set: %s\n", error.what());
        return 1;
    }
    return 0;
}
