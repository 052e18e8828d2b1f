/*
 * Times the file and sheet work behind the window, without building one. Two benchmarks write and
 * read the eight data files inside a temporary current directory; the other two score and clear
 * three marked sheets in memory. Setup stays outside the timed part.
 */
#include "bench/data_folder.h"
#include "bench/data_set.h"
#include "bench/spread.h"
#include "record/sheet_rules.h"
#include "record/week.h"
#include "record/week_rules.h"

#include <benchmark/benchmark.h>

namespace vimtally::bench {

namespace {

void writeEightFiles(benchmark::State& state) {
    const DataFolder folder;
    for (auto _ : state)
        writeFullDataSet();
}

void readEightFiles(benchmark::State& state) {
    const DataFolder folder;
    // Written once before the loop, so only reading is timed.
    writeFullDataSet();
    for (auto _ : state)
        readFullDataSet();
}

void calculateThreeSheets(benchmark::State& state) {
    Week week;
    for (const Category& category : categories)
        week.sheet(category) = markedSheet(static_cast<int>(category.index));
    for (auto _ : state)
        benchmark::DoNotOptimize(weekScore(week));
}

void deleteThreeSheets(benchmark::State& state) {
    const Sheet marked[3] = {markedSheet(0), markedSheet(1), markedSheet(2)};
    Sheet sheets[3];
    for (auto _ : state) {
        // Clearing empties the sheets, so each round needs marked copies again; the pause keeps
        // the copying out of the result.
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

// Defines main, so it has to stand outside the namespace.
BENCHMARK_MAIN();
