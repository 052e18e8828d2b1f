#include "app/main_window.h"

#include "app/error_box.h"
#include "record/sheet_rules.h"
#include "ui/pages/configure_page.h"
#include "ui/pages/design.h"
#include "ui/pages/help_page.h"
#include "ui/pages/main_page.h"
#include "ui/pages/page_keys.h"
#include "ui/pages/sheet_page.h"
#include "ui/pages/status_strip.h"
#include "ui/weekly_totals_model.h"

#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>

namespace vimtally {

namespace {

constexpr Qt::WindowFlags designedFlags = Qt::Window | Qt::CustomizeWindowHint |
                                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

} // namespace

MainWindow::MainWindow(const Clock& clock, QWidget* parent)
    : QWidget(parent, designedFlags), clock_(clock) {
    setObjectName(QStringLiteral("Form1"));
    buildPages();
    connectHandlers();
    guarded([this] { startUp(); });
}

MainWindow::~MainWindow() {
    saveWeek();
}

void MainWindow::saveWeek() {
    if (std::exchange(savedWeek_, true))
        return;
    guarded([this] { shutDown(); });
}

void MainWindow::buildPages() {
    // The window's font is set before any control exists, so that no control first measures its
    // text in the platform's default font (which would load a font the window never shows).
    setFont(design::windowFont());
    setWindowTitle(QStringLiteral("Vimtally"));
    setAutoFillBackground(true);
    resize(clientSize);

    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("Tabber"));
    const QColor tooltipBase = palette().color(QPalette::ToolTipBase);
    mainPage_ = new MainPage(pageControl_);
    pageControl_->addTab(mainPage_, QStringLiteral("Main"));
    healthPage_ = new SheetPage(
        healthSheet_,
        {"TabSheet2", "sh2", "Shape1", "locate", "Health", "Hbutton", "hmem", 6, design::yellow},
        pageControl_);
    pageControl_->addTab(healthPage_, QStringLiteral("Healthy Food"));
    indulgePage_ = new SheetPage(
        indulgeSheet_,
        {"TabSheet3", "sh3", "Shape2", "locatea", "indulge", "indbutton", "imem", 2, tooltipBase},
        pageControl_);
    pageControl_->addTab(indulgePage_, QStringLiteral("Indulgences"));
    exercisePage_ = new SheetPage(
        exerciseSheet_,
        {"tabsheet6", "sh6", "Shape3", "locateb", "exergrid", "exerbutton", "emem", 2, tooltipBase},
        pageControl_);
    pageControl_->addTab(exercisePage_, QStringLiteral("Exercises"));
    configurePage_ = new ConfigurePage(pageControl_);
    pageControl_->addTab(configurePage_, QStringLiteral("Configure"));
    helpPage_ = new HelpPage(pageControl_);
    pageControl_->addTab(helpPage_, QStringLiteral("Help"));
    pageControl_->setGeometry(0, 0, clientSize.width(), clientSize.height() - StatusStrip::height);
    addPageCycleKeys(pageControl_);

    statusStrip_ = new StatusStrip(this);

    weeklyTotals_ = new WeeklyTotalsModel(this);
    configurePage_->setWeeklyTotalsModel(weeklyTotals_);

    clockTimer_ = new QTimer(this);
    clockTimer_->setObjectName(QStringLiteral("Timer1"));
    clockTimer_->setInterval(1000);
    clockTimer_->start();
}

// Every handler runs inside the guard, so a failure shows the error box and never crosses the
// event loop.
template <class Sender, class Signal, class Handler>
void MainWindow::handle(Sender* sender, Signal signal, Handler handler) {
    connect(sender, signal, this, [this, handler] { guarded([&] { handler(); }); });
}

void MainWindow::connectSheet(const Category& category) {
    SheetPage* page = marking(category).page;
    marking(category).sheet.setSelectCellHandler(
        [this, &category](CellPos cell) { guarded([&] { markIfArmed(category, cell); }); });
    handle(page, &SheetPage::armClicked, [this, &category] { arm(category); });
    handle(page, &SheetPage::sheetClicked, [this, &category] { showReadOutAndPark(category); });
    handle(page, &SheetPage::sheetReleased, [this, &category] { disarm(category); });
}

void MainWindow::connectHandlers() {
    for (const Category* category : {&healthyFood, &indulgences, &exercises})
        connectSheet(*category);

    handle(mainPage_, &MainPage::calculateClicked, [this] { calculateWeek(); });
    handle(mainPage_, &MainPage::deleteClicked, [this] { deleteMarks(); });
    handle(statusStrip_, &StatusStrip::dayNameDoubleClicked, [this] { enableWeekButtons(); });
    handle(configurePage_, &ConfigurePage::clearWeeklyTotalsChosen,
           [this] { clearWeeklyTotals(); });
    connect(configurePage_, &ConfigurePage::weeklyTotalsKeyPressed, this,
            [this](int key) { guarded([&] { weeklyTotalsKeyPressed(key); }); });

    handle(clockTimer_, &QTimer::timeout, [this] { showDateAndTime(); });
    handle(pageControl_, &QTabWidget::currentChanged, [this] { pageChanged(); });
    connect(mainPage_, &MainPage::linkFailed, this,
            [](const QString& message) { showErrorBox(message.toStdString()); });
    mainPage_->startCheckingLink();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shownBefore_ || event->spontaneous())
        return;
    shownBefore_ = true;
    guarded([this] { showFirstTime(); });
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    guarded([this] { recentreMainPage(); });
}

} // namespace vimtally
