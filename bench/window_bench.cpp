#include "bench/bench_window.h"
#include "bench/data_set.h"
#include "bench/spread.h"
#include "record/sheet.h"
#include "ui/sheet/sheet_widget.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QTest>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

// The real window driven as a user drives it (QTest input on its controls), each step timed until
// the frame that shows its result is painted.
namespace vimtally::bench {

namespace {

constexpr int mainPageIndex = 0;
constexpr int healthPageIndex = 1;
constexpr int configurePageIndex = 4;

void skipOnError(benchmark::State& state, const BuiltWindow& built) {
    if (const std::string error = built.firstError(); !error.empty())
        state.SkipWithError(("an error box was shown: " + error).c_str());
}

// The resident memory of this process in MB, from /proc/self/statm; 0 where there is none.
double residentMegabytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* file = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(file);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// Only the first show of the Configure page puts the item lists into its editors, so every
// repetition builds a window of its own and times that one show, from selecting the page until
// it is painted. The counter "shownMB" is what the show added to the resident memory.
void configureFirstShow(benchmark::State& state, std::optional<std::size_t> healthListLines) {
    BuiltWindow built(healthListLines);
    QWidget* configure = built.pages()->widget(configurePageIndex);
    PaintWatch watch;
    const double before = residentMegabytes();
    for (auto _ : state)
        if (!watch.paintedAfter(*configure,
                                [&] { built.pages()->setCurrentIndex(configurePageIndex); }))
            state.SkipWithError("the Configure page was never painted");
    state.counters["shownMB"] = residentMegabytes() - before;
    skipOnError(state, built);
}

void configureFirstShowHundredLines(benchmark::State& state) {
    configureFirstShow(state, std::nullopt);
}

void configureFirstShowTenThousandLines(benchmark::State& state) {
    configureFirstShow(state, 10'000);
}

void configureFirstShowMillionLines(benchmark::State& state) {
    configureFirstShow(state, 1'000'000);
}

// A page change on a built window: from the Main page (or, to time the Main page, from the
// Healthy Food page) to the page, until the page is painted.
void pageChange(benchmark::State& state) {
    BuiltWindow& built = sharedWindow();
    const int page = static_cast<int>(state.range(0));
    const int from = page == mainPageIndex ? healthPageIndex : mainPageIndex;
    QTabWidget* pages = built.pages();
    PaintWatch watch;
    for (auto _ : state) {
        state.PauseTiming();
        built.showPage(from);
        state.ResumeTiming();
        if (!watch.paintedAfter(*pages->widget(page), [&] { pages->setCurrentIndex(page); })) {
            state.SkipWithError("the page was never painted");
            break;
        }
    }
    built.showPage(mainPageIndex);
    skipOnError(state, built);
}

// A mark as the user makes one: a click on the arm button, then a press and release on a day
// cell, until the sheet is painted. Two cells the data set leaves empty take turns, each put
// back before its next mark.
void markACell(benchmark::State& state) {
    BuiltWindow& built = sharedWindow();
    built.showPage(healthPageIndex);
    auto* grid = control<SheetWidget>(built.window(), "Health");
    auto* armButton = control<QWidget>(built.window(), "Hbutton");
    Sheet& sheet = grid->sheet();
    const std::array<CellPos, 2> cells{CellPos{2, 1}, CellPos{3, 2}};
    const std::array<std::string, 2> empty{sheet.cell(2, 1), sheet.cell(3, 2)};
    PaintWatch watch;
    std::size_t turn = 0;
    for (auto _ : state) {
        const CellPos cell = cells[turn % 2];
        state.PauseTiming();
        sheet.setCell(cell.col, cell.row, empty[turn % 2]);
        settle();
        const QPoint at = grid->cellRect(cell).center();
        state.ResumeTiming();
        const bool painted = watch.paintedAfter(*grid, [&] {
            QTest::mouseClick(armButton, Qt::LeftButton);
            QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
        });
        if (!painted || sheet.cell(cell.col, cell.row) != "Y") {
            state.SkipWithError("the press marked nothing");
            break;
        }
        ++turn;
    }
    for (std::size_t i = 0; i < cells.size(); ++i)
        sheet.setCell(cells[i].col, cells[i].row, empty[i]);
    built.showPage(mainPageIndex);
    skipOnError(state, built);
}

// The user enables Calculate and Delete again by double-clicking the day name.
void enableWeekButtons(BuiltWindow& built) {
    QTest::mouseDClick(control<QWidget>(built.window(), "SHOWDAY"), Qt::LeftButton);
}

// Calculate through its button, until the Main page is painted. The week it adds to the weekly
// totals is taken off again before the next one (select it, press Delete in the list), so every
// Calculate meets the same list.
void calculate(benchmark::State& state) {
    BuiltWindow& built = sharedWindow();
    built.showPage(mainPageIndex);
    QWidget* mainPage = built.pages()->widget(mainPageIndex);
    auto* button = control<QWidget>(built.window(), "totalise");
    auto* weeks = control<QListView>(built.window(), "keeper");
    const int weekCount = weeks->model()->rowCount();
    const auto removeAddedWeek = [&] {
        if (weeks->model()->rowCount() == weekCount)
            return;
        weeks->selectionModel()->select(weeks->model()->index(weekCount, 0),
                                        QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(weeks, Qt::Key_Delete);
    };
    PaintWatch watch;
    for (auto _ : state) {
        state.PauseTiming();
        removeAddedWeek();
        enableWeekButtons(built);
        settle();
        state.ResumeTiming();
        const bool painted =
            watch.paintedAfter(*mainPage, [&] { QTest::mouseClick(button, Qt::LeftButton); });
        if (!painted || weeks->model()->rowCount() != weekCount + 1) {
            state.SkipWithError("Calculate added no week");
            break;
        }
    }
    removeAddedWeek();
    settle();
    skipOnError(state, built);
}

// Delete through its button, until the Main page is painted; before each, the three sheets get
// back the marks the data set gave them (cell 1,1 of the first sheet among them).
void deleteMarks(benchmark::State& state) {
    BuiltWindow& built = sharedWindow();
    built.showPage(mainPageIndex);
    QWidget* mainPage = built.pages()->widget(mainPageIndex);
    auto* button = control<QWidget>(built.window(), "erase1");
    std::array<Sheet*, 3> sheets{};
    std::array<Sheet, 3> marked;
    const std::array<const char*, 3> names{"Health", "indulge", "exergrid"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        sheets[i] = &control<SheetWidget>(built.window(), names[i])->sheet();
        marked[i] = *sheets[i];
    }
    const auto restoreMarks = [&] {
        for (std::size_t i = 0; i < sheets.size(); ++i)
            for (int row = 1; row < marked[i].rowCount(); ++row)
                for (int col = 1; col < marked[i].colCount(); ++col)
                    sheets[i]->setCell(col, row, marked[i].cell(col, row));
    };
    PaintWatch watch;
    for (auto _ : state) {
        state.PauseTiming();
        restoreMarks();
        enableWeekButtons(built);
        settle();
        state.ResumeTiming();
        const bool painted =
            watch.paintedAfter(*mainPage, [&] { QTest::mouseClick(button, Qt::LeftButton); });
        if (!painted || sheets[0]->cell(1, 1) == "Y") {
            state.SkipWithError("Delete cleared nothing");
            break;
        }
    }
    restoreMarks();
    settle();
    skipOnError(state, built);
}

} // namespace

BENCHMARK(configureFirstShowHundredLines)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Apply(withSpread);
BENCHMARK(configureFirstShowTenThousandLines)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Apply(withSpread);
BENCHMARK(configureFirstShowMillionLines)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Apply(withSpread);
BENCHMARK(pageChange)
    ->DenseRange(0, 5)
    ->MinTime(0.1)
    ->Unit(benchmark::kMillisecond)
    ->Apply(withSpread);
BENCHMARK(markACell)->MinTime(0.1)->Unit(benchmark::kMillisecond)->Apply(withSpread);
BENCHMARK(calculate)->MinTime(0.1)->Unit(benchmark::kMillisecond)->Apply(withSpread);
BENCHMARK(deleteMarks)->MinTime(0.1)->Unit(benchmark::kMillisecond)->Apply(withSpread);

} // namespace vimtally::bench
