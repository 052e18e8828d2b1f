#include "app/line_sorter.h"
#include "bench/spread.h"
#include "ui/help/help_text.h"
#include "ui/help/scrolling_credits.h"
#include "ui/pages/design.h"
#include "ui/pages/fonts.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <vector>

namespace vimtally::bench {

namespace {

// Mixed-case words with blank lines and repeats among them, from a fixed seed.
std::vector<std::string> manyItemLines(std::size_t count) {
    static const char* const syllables[] = {"ba", "Ce", "di", "Fo", "gu", "ha", "Ji", "ko",
                                            "lu", "Ma", "ne", "Po", "ri", "Sa", "te", "vu"};
    std::mt19937 random(20240527);
    std::uniform_int_distribution<int> syllable(0, 15);
    std::uniform_int_distribution<int> length(1, 5);
    std::vector<std::string> lines;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 50 == 0) {
            lines.emplace_back(i % 100 == 0 ? "" : "  ");
            continue;
        }
        std::string line;
        for (int n = length(random); n > 0; --n)
            line += syllables[syllable(random)];
        line += ' ';
        line += std::to_string(i % 997);
        lines.push_back(std::move(line));
    }
    return lines;
}

void sortHundredThousandLines(benchmark::State& state) {
    const std::vector<std::string> lines = manyItemLines(100'000);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> copy = lines;
        state.ResumeTiming();
        benchmark::DoNotOptimize(sortItemLines(std::move(copy)));
    }
}

// The help box as the Help page sets it up, scrolling; each step composes the frame and the
// paint copies it out, here into an image the size of the box.
void helpScrollStep(benchmark::State& state) {
    ScrollingCredits box;
    box.setGeometry(9, 8, 833, 550);
    box.setCreditsFont(design::windowFont());
    box.setBackgroundColor(design::white);
    box.setBorderColor(design::black);
    box.setShowBorder(true);
    box.setCredits(helpLines());
    box.setAnimate(true);
    QImage screen(box.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        box.step();
        box.render(&screen);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(sortHundredThousandLines)->Unit(benchmark::kMillisecond)->Apply(withSpread);
BENCHMARK(helpScrollStep)->Unit(benchmark::kMicrosecond)->Apply(withSpread);

} // namespace vimtally::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vimtally::installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
