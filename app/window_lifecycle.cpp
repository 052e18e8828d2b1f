#include "app/clock.h"
#include "app/error_box.h"
#include "app/line_sorter.h"
#include "app/main_window.h"
#include "app/window_style.h"
#include "record/integer_text.h"
#include "record/messages.h"
#include "record/score.h"
#include "record/sheet_rules.h"
#include "storage/backup_folder.h"
#include "storage/file_io.h"
#include "storage/grid_file.h"
#include "storage/in_place_journal.h"
#include "ui/pages/configure_page.h"
#include "ui/pages/help_page.h"
#include "ui/pages/main_page.h"
#include "ui/pages/sheet_page.h"
#include "ui/pages/status_strip.h"
#include "ui/weekly_totals_model.h"

#include <QApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>

namespace vimtally {

namespace {

std::chrono::local_seconds localSeconds(const QDateTime& time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    const std::chrono::local_days day{std::chrono::year(date.year()) /
                                      static_cast<unsigned>(date.month()) /
                                      static_cast<unsigned>(date.day())};
    return day + std::chrono::seconds(clock.msecsSinceStartOfDay() / 1000);
}

std::string nameRead(DataFile file) {
    return std::string(namesOf(file).nameRead);
}

std::string nameWritten(DataFile file) {
    return std::string(namesOf(file).nameWritten);
}

const Category& itemsOf(DataFile file) {
    if (file == DataFile::HealthItems)
        return healthyFood;
    return file == DataFile::IndulgeItems ? indulgences : exercises;
}

} // namespace

void MainWindow::startUp() {
    startTime_ = localSeconds(clock_.now());
    statusStrip_->showPageHint(
        QStringLiteral("Calculate/Delete Buttons are Available at end of Week"));
    statusStrip_->showDayName(
        QString::fromLatin1(dayNames[static_cast<std::size_t>(dayNumber(startTime_))]));
    if (statusStrip_->dayName() == QLatin1String("Sunday"))
        mainPage_->setCalculateEnabled(true);

    // A save in place that a kill cut short is completed before any file is read; one that
    // cannot be ends the start-up here, with every file unread.
    completeInterruptedWrites();
    // The order matters to users' files: a file that cannot be read ends the start-up there, and
    // every file after it stays unread, and so untouched at exit.
    load(DataFile::IndulgeSheet);
    load(DataFile::HealthSheet);
    load(DataFile::ExerciseSheet);
    load(DataFile::ExerciseItems);
    load(DataFile::RunningTotal);
    sortAndTitle(exercises);
    load(DataFile::HealthItems);
    sortAndTitle(healthyFood);
    load(DataFile::IndulgeItems);
    sortAndTitle(indulgences);
    load(DataFile::WeeklyTotals);

    mainPage_->showWeekScore(QString::fromStdString(scoreText(weekScore_)));
    windowStyle()->setHintPause(10);
    QCoreApplication::setApplicationName(QStringLiteral("Vimtally"));
    parkSelection(healthSheet_, healthyFood);
    parkSelection(indulgeSheet_, indulgences);
    parkSelection(exerciseSheet_, exercises);
    setWindowTitle(QStringLiteral("Vimtally <Main Screen>"));
    {
        // Selecting the Main page here is the program's own choice, not a page change.
        const QSignalBlocker quiet(pageControl_);
        pageControl_->setCurrentWidget(mainPage_);
    }
    applyStartupColours();
    mainPage_->centreItems(frameGeometry().width());
    healthArmed_ = false;
    indulgeArmed_ = false;
    exerciseArmed_ = false;
    mainPage_->placePictures();
}

void MainWindow::load(DataFile file) {
    const std::string name = nameRead(file);
    std::optional<FileOrigin>& origin = origins_[static_cast<std::size_t>(file)];
    switch (file) {
    case DataFile::IndulgeSheet:
        origin = loadGrid(indulgeSheet_, name);
        break;
    case DataFile::HealthSheet:
        origin = loadGrid(healthSheet_, name);
        break;
    case DataFile::ExerciseSheet:
        origin = loadGrid(exerciseSheet_, name);
        break;
    case DataFile::ExerciseItems:
    case DataFile::HealthItems:
    case DataFile::IndulgeItems: {
        DataFileLines read = readDataLines(name);
        configurePage_->setItemLines(itemsOf(file), std::move(read.text));
        origin = std::move(read.origin);
        break;
    }
    case DataFile::RunningTotal: {
        DataFileLines read = readDataLines(name);
        runningTotalLines_ = std::move(read.text);
        loadRunningTotal();
        origin = std::move(read.origin);
        break;
    }
    case DataFile::WeeklyTotals: {
        DataFileLines read = readDataLines(name);
        weeklyTotals_->setEntries(std::move(read.text.lines));
        origin = std::move(read.origin);
        break;
    }
    }
    loaded_.markLoaded(file);
}

// The total is the file's first line; an empty file counts as an empty first line. The display
// takes its place once, here.
void MainWindow::loadRunningTotal() {
    const std::vector<std::string>& lines = runningTotalLines_.lines;
    const std::int32_t total = readInteger(lines.empty() ? "" : lines.front());
    weeklyTotals_->setRunningTotal(total);
    showRunningTotal();
    configurePage_->placeRunningTotal(total);
}

// The item list comes back sorted, and its lines become the sheet's row titles: line 0 titles
// the corner, so a blank line (which sorts first) lets the items start at row 1.
void MainWindow::sortAndTitle(const Category& category) {
    std::vector<std::string> sorted = sortItemLines(configurePage_->takeItemLines(category).lines);
    const bool anyLine = !sorted.empty();
    marking(category).sheet.setRowTitles(sorted);
    configurePage_->setItemLines(category, {std::move(sorted), anyLine});
}

void MainWindow::applyStartupColours() {
    for (SheetPage* page : {healthPage_, indulgePage_, exercisePage_})
        page->applyStartupColours();
    configurePage_->applyStartupColours();
    helpPage_->applyStartupColours();
    // The status bar and Delete take the colour the sheets' cells have now.
    const QColor sheetColour = healthPage_->cellColour();
    mainPage_->applyStartupColours(sheetColour);
    statusStrip_->setColor(sheetColour);
}

void MainWindow::recentreMainPage() {
    pageControl_->resize(width(), std::max(0, height() - StatusStrip::height));
    statusStrip_->setGeometry(0, height() - StatusStrip::height, width(), StatusStrip::height);
    const int outerWidth = frameGeometry().width();
    mainPage_->centreItems(outerWidth);
    mainPage_->centreLink(outerWidth);
    mainPage_->placePictures();
}

void MainWindow::showFirstTime() {
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
    // Whatever their files gave, the sheets show 101 rows from now on.
    for (Sheet* sheet : {&healthSheet_, &indulgeSheet_, &exerciseSheet_})
        sheet->setRowCount(101);
}

void MainWindow::shutDown() {
    const std::chrono::local_seconds now = localSeconds(clock_.now());
    // The day's first close keeps the files as they were; a backup that cannot be made never
    // stops the save.
    backUpDataFiles(now);
    std::vector<OutsideChange> changes;
    try {
        // The order matters to users' files: a write that fails ends the shut-down there, and
        // the files after it keep what they held.
        for (DataFile file :
             {DataFile::WeeklyTotals, DataFile::HealthItems, DataFile::IndulgeItems,
              DataFile::ExerciseItems, DataFile::RunningTotal, DataFile::HealthSheet,
              DataFile::IndulgeSheet, DataFile::ExerciseSheet})
            save(file, now, changes);
    } catch (...) {
        tellOutsideChanges(changes);
        throw;
    }
    tellOutsideChanges(changes);
}

void MainWindow::save(DataFile file, std::chrono::local_seconds now,
                      std::vector<OutsideChange>& changes) {
    if (!loaded_.mayWrite(file))
        return;
    const std::string name = nameWritten(file);
    const std::optional<FileOrigin>& origin = origins_[static_cast<std::size_t>(file)];
    if (origin) {
        if (std::optional<OutsideChange> change = checkOutsideChange(*origin, name, now)) {
            changes.push_back(*change);
            // Another program's version that could not be kept is not written over.
            if (change->change != FileChange::Gone && change->keptAs.empty())
                return;
        }
    }
    switch (file) {
    case DataFile::WeeklyTotals:
        writeListFile(name, weeklyTotals_->totals().entries, origin);
        break;
    case DataFile::HealthItems:
    case DataFile::IndulgeItems:
    case DataFile::ExerciseItems:
        // Taken, not copied: the window is closing, and a long list would be held twice.
        writeEditorFile(name, configurePage_->takeItemLines(itemsOf(file)), origin);
        break;
    case DataFile::RunningTotal: {
        // The first line becomes the total; the other lines go back as they were read.
        TextLines lines = runningTotalLines_;
        const std::string total = plainDecimal(weeklyTotals_->totals().runningTotal);
        if (lines.lines.empty())
            lines.lines.push_back(total);
        else
            lines.lines.front() = total;
        writeEditorFile(name, lines, origin);
        break;
    }
    case DataFile::HealthSheet:
        saveGrid(healthSheet_, name, origin);
        break;
    case DataFile::IndulgeSheet:
        saveGrid(indulgeSheet_, name, origin);
        break;
    case DataFile::ExerciseSheet:
        saveGrid(exerciseSheet_, name, origin);
        break;
    }
}

// One box for every file another program changed while the window was open.
void MainWindow::tellOutsideChanges(const std::vector<OutsideChange>& changes) {
    if (changes.empty())
        return;
    std::string text;
    for (const OutsideChange& change : changes)
        text += (text.empty() ? "" : ".\n") + describe(change);
    showErrorBox(text);
}

} // namespace vimtally
