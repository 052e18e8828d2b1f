#pragma once

#include "app/data_files.h"
#include "record/sheet.h"
#include "record/week_fields.h"
#include "record/weekly_totals.h"
#include "ui/pages/configure_page.h"
#include "ui/pages/help_page.h"
#include "ui/pages/main_page.h"
#include "ui/pages/sheet_page.h"
#include "ui/pages/status_strip.h"

#include <QWidget>

class QTabWidget;
class QTimer;

namespace vimtally {

class Clock;
class LineEditor;
class SheetWidget;
class WeeklyTotalsModel;
struct Category;

// The one window. Building it lays out the controls and runs the start-up sequence; destroying
// it runs the shut-down sequence. Every handler is a few lines over the record and storage.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(const Clock& clock, QWidget* parent = nullptr);
    ~TForm1() override;

    // The window's client size as designed (the page control above the status bar).
    static constexpr QSize clientSize{1169, 653};

    // Read access for the window's tests.
    const WeekFields& fields() const { return fields_; }
    const WeeklyTotalsList& weeklyTotals() const { return keeperList_; }
    const MainPage& mainPage() const { return main_; }
    const SheetPage& healthPage() const { return healthPage_; }
    const SheetPage& indulgePage() const { return indulgePage_; }
    const SheetPage& exercisePage() const { return exercisePage_; }
    const ConfigurePage& configurePage() const { return configure_; }
    const HelpPage& helpPage() const { return help_; }
    const StatusStrip& statusStrip() const { return status_; }
    QTabWidget* tabber() const { return Tabber; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One sheet with its page, flag and rules: the twin handlers share these steps.
    struct MarkingSheet {
        SheetWidget* grid;
        QLabel* readOut;
        bool* armed;
        const Category* category;
    };

    void buildWindow();
    void connectHandlers();
    template <class Signal, class Sender, class Handler>
    void handle(Sender* sender, Signal signal, Handler handler);

    // Start-up and shut-down.
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void FormResize();
    void CentreMain();
    void sortAndTitle(LineEditor* editor, Sheet& sheet);
    void styleWindow();
    void centre(QWidget* control);
    void placePictures();

    // Marking a choice.
    void HbuttonClick() { armClick(health()); }
    void indbuttonClick() { armClick(indulgence()); }
    void exerbuttonClick() { armClick(exercise()); }
    void HealthSelectCell(CellPos cell, bool& canSelect) { selectCell(health(), cell, canSelect); }
    void indulgeSelectCell(CellPos cell, bool& canSelect) {
        selectCell(indulgence(), cell, canSelect);
    }
    void exergridSelectCell(CellPos cell, bool& canSelect) {
        selectCell(exercise(), cell, canSelect);
    }
    void HealthClick() { sheetClick(health()); }
    void indulgeClick() { sheetClick(indulgence()); }
    void exergridClick() { sheetClick(exercise()); }
    void HealthMouseUp() { sheetMouseUp(health()); }
    void indulgeMouseUp() { sheetMouseUp(indulgence()); }
    void exergridMouseUp() { sheetMouseUp(exercise()); }
    MarkingSheet health();
    MarkingSheet indulgence();
    MarkingSheet exercise();
    static void armClick(const MarkingSheet& sheet);
    static void selectCell(const MarkingSheet& sheet, CellPos cell, bool& canSelect);
    static void sheetClick(const MarkingSheet& sheet);
    static void sheetMouseUp(const MarkingSheet& sheet);

    // The week's end and the weekly totals list.
    void totaliseClick();
    void erase1Click();
    void SHOWDAYDblClick();
    void AddWeekTotal(const std::string& scoreText, std::int32_t score);
    void ScrollToLastWeek();
    void keeperKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void WeeklyListClear1Click();
    void showRunningTotal();

    // Status bar, page captions and help.
    void Timer1Timer();
    void TabberChange();
    void twistAdjust(int position);

    const Clock& clock_;
    Sheet healthSheet_;
    Sheet indulgeSheet_;
    Sheet exerciseSheet_;
    WeekFields fields_;
    WeeklyTotalsList keeperList_;
    LoadedFiles loaded_;
    bool shownBefore_ = false;

    QTabWidget* Tabber = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* tabsheet6 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet5 = nullptr;
    MainPage main_;
    SheetPage healthPage_;
    SheetPage indulgePage_;
    SheetPage exercisePage_;
    ConfigurePage configure_;
    HelpPage help_;
    StatusStrip status_;
    SheetWidget* Health;
    SheetWidget* indulge;
    SheetWidget* exergrid;
    WeeklyTotalsModel* keeperModel_;
    QTimer* Timer1;
};

} // namespace vimtally
