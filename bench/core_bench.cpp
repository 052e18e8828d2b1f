#include "bench/data_set.h"
#include "bench/spread.h"
#include "record/sheet_rules.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace vimtally::bench {

namespace {

namespace fs = std::filesystem;

// Storage works in the current directory, so each benchmark runs inside a fresh folder under
// VIMTALLY_BENCH_DIR (default: the system's temporary folder).
class DataFolder {
public:
    DataFolder() : previous_(fs::current_path()) {
        const char* base = std::getenv("VIMTALLY_BENCH_DIR");
        fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path();
        std::string pattern = (root / "vimtally-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder under " + root.string());
        folder_ = pattern;
        fs::current_path(folder_);
    }
    ~DataFolder() {
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

private:
    fs::path previous_;
    fs::path folder_;
};

void writeEightFiles(benchmark::State& state) {
    const DataFolder folder;
    for (auto _ : state)
        writeFullDataSet();
}

void readEightFiles(benchmark::State& state) {
    const DataFolder folder;
    writeFullDataSet();
    for (auto _ : state)
        readFullDataSet();
}

void calculateThreeSheets(benchmark::State& state) {
    const Sheet health = markedSheet(0);
    const Sheet indulge = markedSheet(1);
    const Sheet exercise = markedSheet(2);
    for (auto _ : state)
        benchmark::DoNotOptimize(weekScore(health, indulge, exercise));
}

void deleteThreeSheets(benchmark::State& state) {
    const Sheet marked[3] = {markedSheet(0), markedSheet(1), markedSheet(2)};
    Sheet sheets[3];
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 3; ++i)
            sheets[i] = marked[i];
        state.ResumeTiming();
        for (Sheet& sheet : sheets)
            clearMarks(sheet);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(writeEightFiles)->Unit(benchmark::kMicrosecond)->Apply(withSpread);
BENCHMARK(readEightFiles)->Unit(benchmark::kMicrosecond)->Apply(withSpread);
BENCHMARK(calculateThreeSheets)->Unit(benchmark::kMicrosecond)->Apply(withSpread);
BENCHMARK(deleteThreeSheets)->Unit(benchmark::kMicrosecond)->Apply(withSpread);

} // namespace vimtally::bench

BENCHMARK_MAIN();
