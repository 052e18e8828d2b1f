#include "app/line_sorter.h"
#include "app/window_style.h"
#include "bench/bench_window.h"
#include "bench/data_set.h"
#include "bench/spread.h"
#include "ui/help/help_text.h"
#include "ui/help/scrolling_credits.h"
#include "ui/pages/design.h"
#include "ui/pages/fonts.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace vimtally::bench {

namespace {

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
    // Set up as the program's main() does before it builds the window.
    QApplication::setApplicationName(QStringLiteral("Vimtally"));
    vimtally::installFontSubstitutes();
    vimtally::windowStyle();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    vimtally::bench::closeSharedWindow();
    benchmark::Shutdown();
    return 0;
}
