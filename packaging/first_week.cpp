// Writes into a folder the eight data files that the program's first close writes in an empty
// folder: the launcher gives a data folder it makes these, so that the first start finds a week
// and opens without an error box. Run at build time: first_week FOLDER
#include "record/week.h"
#include "record/week_rules.h"
#include "storage/data_files.h"
#include "storage/week_files.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

int fail(const char* what, const fs::path& path) {
    std::fprintf(stderr, "first_week: %s %s\n", what, path.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: first_week FOLDER\n");
        return 2;
    }
    std::error_code error;
    const fs::path out = fs::absolute(argv[1]);
    const fs::path work = out / ".first-week";
    fs::create_directories(out, error);
    fs::remove_all(work, error);
    if (!fs::create_directory(work, error) || ::chdir(work.c_str()) != 0)
        return fail("cannot make", work);

    // A first start in an empty folder reads nothing; its window shows the sheets' rows; its
    // close writes the week so (the day's backup it keeps stays behind here).
    vimtally::Week week;
    vimtally::showSheetRows(week);
    const auto now = std::chrono::local_seconds(std::chrono::floor<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch()));
    if (!vimtally::WeekFiles(week).save(now).allSaved)
        return fail("cannot write the week in", work);
    for (const vimtally::DataFileNames& file : vimtally::dataFiles) {
        fs::rename(work / file.nameWritten, out / file.nameWritten, error);
        if (error)
            return fail("cannot move", out / file.nameWritten);
    }
    if (::chdir(out.c_str()) != 0 || fs::remove_all(work, error) == 0 || error)
        return fail("cannot remove", work);
    return 0;
}
