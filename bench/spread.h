#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace vimtally::bench {

// Adds min and max over the repetitions next to the library's mean, median and stddev.
inline void withSpread(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics("min", [](const std::vector<double>& v) {
         return *std::min_element(v.begin(), v.end());
     })->ComputeStatistics("max", [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
    });
}

} // namespace vimtally::bench
