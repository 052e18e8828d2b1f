/*
 * Builds the window from tabbed pages and a status strip, loads the week into it, and keeps date,
 * captions and layout current. The constructor makes the widgets, connects them and then runs the
 * start-up, since each step uses what the one before made. After that the event loop drives it: a
 * one-second timer refreshes the date and notices a new day, a tab change renames the window, and
 * a resize lays the pages out again. On a screen too small for the window the pages move into a
 * scroller, and the layout follows its inner widget instead.
 */
#include "app/main_window.h"

#include "app/clock.h"
#include "app/error_box.h"
#include "app/line_sorter.h"
#include "app/window_style.h"
#include "record/score.h"
#include "record/sheet_rules.h"
#include "record/week.h"
#include "record/week_rules.h"
#include "storage/week_files.h"
#include "ui/pages/configure_page.h"
#include "ui/pages/design.h"
#include "ui/pages/help_page.h"
#include "ui/pages/main_page.h"
#include "ui/pages/page_keys.h"
#include "ui/pages/sheet_page.h"
#include "ui/pages/status_strip.h"
#include "ui/status/clock_text.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <cmath>

namespace vimtally {

namespace {

// With CustomizeWindowHint Qt adds no title-bar parts of its own, so leaving out the maximise hint
// means that button is not asked for.
constexpr Qt::WindowFlags designedFlags = Qt::Window | Qt::CustomizeWindowHint |
                                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

} // namespace

MainWindow::MainWindow(Week& week, WeekFiles& files, const Clock& clock, QWidget* parent)
    : QWidget(parent, designedFlags), week_(week), files_(files), clock_(clock) {
    setObjectName(QStringLiteral("Form1"));
    buildPages();
    connectHandlers();
    // Guarded like the handlers, so a failed start-up still leaves a window with all its pages
    // built.
    guarded([this] { startUp(); });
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
    mainPage_ = new MainPage(week_, pageControl_);
    pageControl_->addTab(mainPage_, QStringLiteral("Main"));
    // Rows are picked by category.index, so row n must describe the category whose index is n;
    // reordering them would swap the pages' designs.
    const SheetPage::Design sheetPages[] = {
        {.pageName = "TabSheet2",
         .backgroundName = "sh2",
         .shadowName = "Shape1",
         .readOutName = "locate",
         .sheetName = "Health",
         .armButtonName = "Hbutton",
         .instructionsName = "hmem",
         .armButtonLeft = 6,
         .titleColour = design::yellow},
        {.pageName = "TabSheet3",
         .backgroundName = "sh3",
         .shadowName = "Shape2",
         .readOutName = "locatea",
         .sheetName = "indulge",
         .armButtonName = "indbutton",
         .instructionsName = "imem",
         .armButtonLeft = 2,
         .titleColour = tooltipBase},
        {.pageName = "tabsheet6",
         .backgroundName = "sh6",
         .shadowName = "Shape3",
         .readOutName = "locateb",
         .sheetName = "exergrid",
         .armButtonName = "exerbutton",
         .instructionsName = "emem",
         .armButtonLeft = 2,
         .titleColour = tooltipBase},
    };
    for (const Category& category : categories) {
        sheetPages_[category.index] = new SheetPage(week_.sheet(category), category,
                                                    sheetPages[category.index], pageControl_);
        pageControl_->addTab(
            sheetPages_[category.index],
            QString::fromLatin1(category.caption.data(), qsizetype(category.caption.size())));
    }
    configurePage_ = new ConfigurePage(week_, pageControl_);
    pageControl_->addTab(configurePage_, QStringLiteral("Configure"));
    helpPage_ = new HelpPage(pageControl_);
    pageControl_->addTab(helpPage_, QStringLiteral("Help"));
    // The strip keeps its height at the bottom and the tabs get the rest, the same split that
    // recentreMainPage() makes.
    pageControl_->setGeometry(0, 0, clientSize.width(), clientSize.height() - StatusStrip::height);
    addPageCycleKeys(pageControl_);

    statusStrip_ = new StatusStrip(this);

    clockTimer_ = new QTimer(this);
    clockTimer_->setObjectName(QStringLiteral("Timer1"));
    clockTimer_->setInterval(1000);
    clockTimer_->start();
}

// Every handler runs inside the guard, so a failure shows the error box and never crosses the
// event loop.
template <class Sender, class Signal, class Handler>
void MainWindow::handle(Sender* sender, Signal signal, Handler handler) {
    // The handler is copied into the connection, which outlives this call; `this` as the context
    // ends the connection with the window.
    connect(sender, signal, this, [this, handler] { guarded([&] { handler(); }); });
}

// Runs after the pages are added, so the currentChanged that QTabWidget emits for its first tab
// does not reach pageChanged().
void MainWindow::connectHandlers() {
    connect(mainPage_, &MainPage::weekCalculated, configurePage_, &ConfigurePage::showLastWeek);
    handle(statusStrip_, &StatusStrip::dayNameDoubleClicked, [this] { week_.weekEnd.offerBoth(); });
    connect(configurePage_, &ConfigurePage::failed, this,
            [](const QString& message) { showErrorBox(message.toStdString()); });

    handle(clockTimer_, &QTimer::timeout, [this] { showDateAndTime(); });
    handle(pageControl_, &QTabWidget::currentChanged, [this] { pageChanged(); });
    connect(mainPage_, &MainPage::failed, this,
            [](const QString& message) { showErrorBox(message.toStdString()); });
    // Comes last, so that a failure it reports already has its connection to the error box.
    mainPage_->startCheckingLink();
}

// --- Start-up ----------------------------------------------------------------------------------

void MainWindow::startUp() {
    startTime_ = localSeconds(clock_.now());
    statusStrip_->showPageHint(
        QStringLiteral("Calculate/Delete Buttons are Available at end of Week"));
    // Sets shownDay_, so that showDateAndTime() just below does not begin the same day a second
    // time.
    showDay(dayNumber(startTime_));
    showDateAndTime();

    // A file that cannot be read ends the start-up here, and the window keeps its design look.
    try {
        files_.load(sortItemLines, startTime_);
    } catch (...) {
        // The notices are shown on this path too; the rethrown error then goes to the guard in the
        // constructor, skipping the rest of the start-up.
        showStartNotices();
        throw;
    }
    showStartNotices();

    windowStyle()->setHintPause(10);
    QCoreApplication::setApplicationName(QStringLiteral("Vimtally"));
    parkSheets(week_);
    setWindowTitle(QStringLiteral("Vimtally <Main Screen>"));
    {
        // Selecting the Main page here is the program's own choice, not a page change.
        const QSignalBlocker quiet(pageControl_);
        // With signals blocked pageChanged() does not run, which is why the caption is set by hand
        // above and the hint at the start.
        pageControl_->setCurrentWidget(mainPage_);
    }
    applyStartupColours();
    mainPage_->centreItems(frameGeometry().width());
}

void MainWindow::showStartNotices() {
    for (const std::string& notice : files_.startNotices())
        showErrorBox(notice);
}

void MainWindow::applyStartupColours() {
    for (SheetPage* page : sheetPages_)
        page->applyStartupColours();
    configurePage_->applyStartupColours();
    helpPage_->applyStartupColours();
    mainPage_->applyStartupColours();
    statusStrip_->applyStartupColours();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window returns;
    // they must not move a window the user has placed.
    if (shownBefore_ || event->spontaneous())
        return;
    shownBefore_ = true;
    guarded([this] { showFirstTime(); });
}

// Centred on the screen; where the screen is smaller than the window (a small or scaled
// screen), inside its free area with the title bar on screen, the pages scrolling.
void MainWindow::showFirstTime() {
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // Each margin is the gap between the inner and outer edge: content starting at 108 in a frame
    // starting at 100 gives a left margin of 8. All four are zero while the frame is unknown.
    QMargins frame(geometry().left() - frameGeometry().left(),
                   geometry().top() - frameGeometry().top(),
                   frameGeometry().right() - geometry().right(),
                   frameGeometry().bottom() - geometry().bottom());
    const QSize outer = size().grownBy(frame);
    if (outer.width() > available.width() || outer.height() > available.height()) {
        // The window manager may not have told the frame yet: room is kept for a usual one.
        if (frame.isNull() && windowHandle())
            frame = windowHandle()->frameMargins();
        if (frame.isNull())
            frame = QMargins(8, 31, 8, 8);
        // Must precede the resize below: resizeEvent() then finds the scroller and shrinks that,
        // instead of squeezing the pages.
        scrollPages();
        QSize room = available.size().shrunkBy(frame);
        // At a fractional scale the screen's size in our pixels is rounded, maybe up.
        if (const qreal ratio = devicePixelRatioF(); ratio != std::floor(ratio))
            room -= QSize(1, 1);
        // Only a side that is too long shrinks. At a whole scale, an 800 by 600 window with 1024
        // by 560 free and margins of 8, 31, 8 and 8 has room for 1008 by 521, and becomes 800 by
        // 521.
        resize(size().boundedTo(room));
    }
    QRect outerRect({}, size().grownBy(frame));
    outerRect.moveCenter(available.center());
    // Should the window still be larger than the free area, centring would push its left or top
    // edge out; clamping those two lets the excess run off the right and bottom.
    outerRect.moveLeft(std::max(outerRect.left(), available.left()));
    outerRect.moveTop(std::max(outerRect.top(), available.top()));
    // For a top-level window move() places the frame's corner, not the content's, hence the outer
    // rectangle.
    move(outerRect.topLeft());
}

void MainWindow::scrollPages() {
    if (pageScroller_)
        return;
    scrolledPages_ = new QWidget;
    // The scroll area stretches this widget to its view but not below this minimum, and that is
    // what brings up the scroll bars.
    scrolledPages_->setMinimumSize(clientSize);
    pageControl_->setParent(scrolledPages_);
    statusStrip_->setParent(scrolledPages_);
    // Changing a widget's parent hides it, so both must be shown again.
    pageControl_->show();
    statusStrip_->show();
    // Installed before the widget enters the scroll area, so that the first resize there is
    // already seen.
    scrolledPages_->installEventFilter(this);
    pageScroller_ = new QScrollArea(this);
    pageScroller_->setObjectName(QStringLiteral("pageScroller"));
    pageScroller_->setFrameShape(QFrame::NoFrame);
    pageScroller_->setFocusPolicy(Qt::NoFocus);
    pageScroller_->setWidgetResizable(true);
    // The scroll area takes ownership of the widget, which was created without a parent.
    pageScroller_->setWidget(scrolledPages_);
    pageScroller_->setGeometry(rect());
    pageScroller_->show();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scrolledPages_ && event->type() == QEvent::Resize)
        guarded([this] { recentreMainPage(); });
    // The resize is only observed here; the widget still receives it.
    return QWidget::eventFilter(watched, event);
}

// The resize() in buildPages() happens while the window is hidden, so Qt holds its event back
// until the window is shown, when the pages exist.
void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (pageScroller_)
        pageScroller_->setGeometry(rect());
    else
        guarded([this] { recentreMainPage(); });
}

void MainWindow::recentreMainPage() {
    // The holder is the window itself, or scrolledPages_ once scrollPages() has run; measuring it
    // serves both layouts.
    const QWidget* holder = pageControl_->parentWidget();
    const int width = holder->width();
    const int height = holder->height();
    pageControl_->resize(width, std::max(0, height - StatusStrip::height));
    statusStrip_->setGeometry(0, height - StatusStrip::height, width, StatusStrip::height);
    // Adds the frame's extra width to the holder's: a holder of 800 in a window of 500 with a 516
    // frame gives 816. The start-up also centres by outer width.
    const int outerWidth = width + frameGeometry().width() - this->width();
    mainPage_->centreItems(outerWidth);
    mainPage_->centreLink(outerWidth);
}

// --- Status bar and page captions --------------------------------------------------------------

// The day name follows the date shown: a window left open past midnight names the new day, and
// a Sunday that begins then offers Calculate as a start on Sunday does.
void MainWindow::showDateAndTime() {
    const QDateTime now = clock_.now();
    const QLocale locale;
    statusStrip_->showDate(shortDateText(now.date(), locale));
    statusStrip_->showTime(longTimeText(now.time(), locale));
    // Comparing with the day last shown makes a new day begin once, not at each tick.
    if (const int day = dayNumber(localSeconds(now)); day != shownDay_)
        showDay(day);
}

void MainWindow::showDay(int day) {
    // Recorded before dayBegan() runs, so if that throws, the next tick does not repeat the
    // failure and its error box.
    shownDay_ = day;
    statusStrip_->showDayName(QString::fromLatin1(dayNames[static_cast<std::size_t>(day)]));
    dayBegan(week_, day);
}

// Each page names itself in the window's caption and gives its hint line; the Help page starts
// its text afresh.
void MainWindow::pageChanged() {
    struct PageCaption {
        QWidget* page;
        const char* caption;
        const char* hint;
    };
    // Rows are matched by widget rather than tab position, so moving a tab needs no change here; a
    // new page needs its own row, or the previous caption and hint stay.
    const PageCaption captions[] = {
        {.page = mainPage_,
         .caption = "Vimtally <Main Screen>",
         .hint = "Calculate/Delete Buttons are Available at end of Week"},
        {.page = sheetPages_[healthyFood.index],
         .caption = "Vimtally <Healthy Food>",
         .hint = "30 Points are Scored for Each Healthy Food Choice"},
        {.page = sheetPages_[indulgences.index],
         .caption = "Vimtally <Indulgences>",
         .hint = "20 Points are Deducted for Each Indulgence"},
        {.page = sheetPages_[exercises.index],
         .caption = "Vimtally <Exercises>",
         .hint = "50 Points are Scored for Each Exercise Taken"},
        {.page = configurePage_,
         .caption = "Vimtally <Configure>",
         .hint = "Use Configure Page to Add or Subtract Items"},
        {.page = helpPage_, .caption = "Vimtally <Help>", .hint = "Scrolling Help Page"},
    };
    for (const PageCaption& row : captions) {
        if (pageControl_->currentWidget() != row.page)
            continue;
        setWindowTitle(QString::fromLatin1(row.caption));
        if (row.page == helpPage_)
            helpPage_->restartHelpText();
        statusStrip_->showPageHint(QString::fromLatin1(row.hint));
        return;
    }
}

} // namespace vimtally
