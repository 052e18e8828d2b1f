#include "bench/data_set.h"

#include <cstdio>
#include <filesystem>
#include <string>

// Writes the full data set into a folder: make_data_set FOLDER [HEALTH_LIST_LINES]
// With a line count, the Healthy Food list is a long generated list of that many lines.
int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_data_set FOLDER [HEALTH_LIST_LINES]\n");
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        std::filesystem::current_path(argv[1]);
        if (argc == 3)
            vimtally::bench::writeFullDataSet(std::stoul(argv[2]));
        else
            vimtally::bench::writeFullDataSet();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_data_set: %s\n", error.what());
        return 1;
    }
    return 0;
}
