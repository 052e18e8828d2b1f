#pragma once

#include "app/loaded_files.h"
#include "record/sheet.h"
#include "record/text_lines.h"
#include "storage/file_origin.h"
#include "storage/outside_change.h"

#include <QWidget>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

class QTabWidget;
class QTimer;

namespace vimtally {

class Clock;
class ConfigurePage;
class HelpPage;
class MainPage;
class SheetPage;
class StatusStrip;
class WeeklyTotalsModel;
struct Category;

// The one window. Building it lays out the pages and runs the start-up, which reads the eight
// data files into the week; destroying it runs the shut-down, which writes them back. Every
// handler is a few lines over the record and the storage.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(const Clock& clock, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The window's client size as designed (the page control above the status bar).
    static constexpr QSize clientSize{1169, 653};

    // Runs the shut-down, which writes the week to its files, once: here, or when the window goes.
    void saveWeek();

    // Read access for the window's tests.
    bool isArmed(const Category& category) const;
    const WeeklyTotalsModel& weeklyTotals() const { return *weeklyTotals_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // One sheet with its page, its arm flag and its rules: the three sheets share these steps.
    struct MarkingSheet {
        Sheet& sheet;
        SheetPage* page;
        bool& armed;
        const Category& category;
    };

    void buildPages();
    void connectHandlers();
    void connectSheet(const Category& category);
    template <class Sender, class Signal, class Handler>
    void handle(Sender* sender, Signal signal, Handler handler);

    // Start-up and shut-down.
    void startUp();
    void showFirstTime();
    void shutDown();
    void load(DataFile file);
    void save(DataFile file, std::chrono::local_seconds now, std::vector<OutsideChange>& changes);
    void loadRunningTotal();
    void tellOutsideChanges(const std::vector<OutsideChange>& changes);
    void sortAndTitle(const Category& category);
    void applyStartupColours();
    void recentreMainPage();

    // Marking a choice.
    MarkingSheet marking(const Category& category);
    void arm(const Category& category);
    void markIfArmed(const Category& category, CellPos cell);
    void showReadOutAndPark(const Category& category);
    void disarm(const Category& category);

    // The week's end and the weekly totals list.
    void calculateWeek();
    void deleteMarks();
    void enableWeekButtons();
    void addWeekTotal(const std::string& scoreText, std::int32_t score);
    void scrollToLastWeek();
    void weeklyTotalsKeyPressed(int key);
    void clearWeeklyTotals();
    void showRunningTotal();

    // Status bar and page captions.
    void showDateAndTime();
    void pageChanged();

    const Clock& clock_;
    Sheet healthSheet_;
    Sheet indulgeSheet_;
    Sheet exerciseSheet_;
    bool healthArmed_ = false;
    bool indulgeArmed_ = false;
    bool exerciseArmed_ = false;
    std::chrono::local_seconds startTime_{};
    std::int32_t weekScore_ = 0;
    // The running total file's lines: the first is the total, the others go back unchanged.
    TextLines runningTotalLines_;
    LoadedFiles loaded_;
    // What start-up read of each file: a save goes back to that very file, and finds out whether
    // another program changed it meanwhile.
    std::array<std::optional<FileOrigin>, dataFiles.size()> origins_;
    bool savedWeek_ = false;
    bool shownBefore_ = false;

    QTabWidget* pageControl_ = nullptr;
    MainPage* mainPage_ = nullptr;
    SheetPage* healthPage_ = nullptr;
    SheetPage* indulgePage_ = nullptr;
    SheetPage* exercisePage_ = nullptr;
    ConfigurePage* configurePage_ = nullptr;
    HelpPage* helpPage_ = nullptr;
    StatusStrip* statusStrip_ = nullptr;
    WeeklyTotalsModel* weeklyTotals_ = nullptr;
    QTimer* clockTimer_ = nullptr;
};

} // namespace vimtally
