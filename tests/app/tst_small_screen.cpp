/*
 * Checks how the main window opens on the screen at hand, and that its controls can be reached by
 * mouse alone when it opens with scrolling pages. The scroll helper pages the scroll area until a
 * target is in view, then the click helper sends a click through the window, and the test reads
 * the resulting state from the widgets. Which checks run depends on the screen: a large one ends
 * the first test early and skips the second.
 */
#include "record/sheet.h"
#include "ui/controls/color_button.h"
#include "ui/sheet/sheet_widget.h"
#include "window_fixture.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

using namespace vimtally;
using namespace vimtally::testing;

namespace {

// A left click where a user would click: at a point of the window, onto whatever shows there.
void clickAt(QWidget& window, const QWidget* widget, QPoint point) {
    // The click goes to the native window rather than the widget, so Qt finds the receiver itself
    // and a covered or scrolled-off target does not get it.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&window, point));
}

bool wholeInView(const QScrollArea* scroller, const QWidget* widget, const QRect& area) {
    const QRect inViewport(widget->mapTo(scroller->viewport(), area.topLeft()), area.size());
    return scroller->viewport()->rect().contains(inViewport);
}

// Clicks the scroll bars' tracks, as a user pages through, until an area of a widget is wholly
// in view; false when it never comes.
bool scrollToByMouse(QWidget& window, QScrollArea* scroller, const QWidget* widget,
                     const QRect& area) {
    // The position is worked out afresh before each click, as the last one moved the page. The
    // limit also ends the case of an area taller than the viewport, which would page down and up
    // in turn.
    for (int click = 0; click < 40; ++click) {
        if (wholeInView(scroller, widget, area))
            return true;
        const QRect inViewport(widget->mapTo(scroller->viewport(), area.topLeft()), area.size());
        const QRect view = scroller->viewport()->rect();
        // The arrows are taken as square, as long as the bar is thick. With a vertical bar 16 wide
        // and 400 high, the clicks land at y 381 to go down and y 18 to go up.
        const QScrollBar* vertical = scroller->verticalScrollBar();
        const QScrollBar* horizontal = scroller->horizontalScrollBar();
        // Just inside the track's end, clear of the arrow.
        if (inViewport.bottom() > view.bottom() && vertical->isVisible())
            clickAt(window, vertical,
                    {vertical->width() / 2, vertical->height() - vertical->width() - 3});
        else if (inViewport.top() < view.top() && vertical->isVisible())
            clickAt(window, vertical, {vertical->width() / 2, vertical->width() + 2});
        else if (inViewport.right() > view.right() && horizontal->isVisible())
            clickAt(window, horizontal,
                    {horizontal->width() - horizontal->height() - 3, horizontal->height() / 2});
        else if (inViewport.left() < view.left() && horizontal->isVisible())
            clickAt(window, horizontal, {horizontal->height() + 2, horizontal->height() / 2});
        else
            return false;
    }
    // The loop looks before it clicks, so the result of the fortieth click is still to be checked.
    return wholeInView(scroller, widget, QRect(area));
}

} // namespace

class SmallScreenTest : public QObject {
    Q_OBJECT

private slots:
    void windowOpensOnTheScreen();
    void everyArmButtonAndTheRunningTotalByMouse();
};

// On a screen that holds the window, it opens as designed, centred; on a smaller one, inside the
// screen's free area with the pages scrolling.
void SmallScreenTest::windowOpensOnTheScreen() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    // A window shrunk to the screen also passes the first two comparisons; only the size
    // comparison tells it from one opened as designed.
    const bool fits = available.width() >= window.frameGeometry().width() &&
                      available.height() >= window.frameGeometry().height() &&
                      window.size() == MainWindow::clientSize;
    QVERIFY(available.contains(window.frameGeometry()));
    auto* scroller = window.findChild<QScrollArea*>(QStringLiteral("pageScroller"));
    if (available.width() >= 1300 && available.height() >= 800) {
        QVERIFY(fits);
        QVERIFY(!scroller);
        QCOMPARE(window.frameGeometry().center(), available.center());
        return;
    }
    QVERIFY(!fits);
    QVERIFY(scroller);
    QCOMPARE(scroller->geometry(), window.rect());
    // The pages keep their full size and are scrolled, not squeezed.
    QCOMPARE(control<QTabWidget>(window, "Tabber")->size(), QSize(1169, 605));
}

void SmallScreenTest::everyArmButtonAndTheRunningTotalByMouse() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* scroller = window.findChild<QScrollArea*>(QStringLiteral("pageScroller"));
    if (!scroller)
        QSKIP("The screen holds the whole window");
    auto* pages = control<QTabWidget>(window, "Tabber");
    const struct {
        int page;
        const char* sheet;
        const char* armButton;
    } sheets[] = {
        {1, "Health", "Hbutton"}, {2, "indulge", "indbutton"}, {3, "exergrid", "exerbutton"}};

    for (const auto& names : sheets) {
        QTabBar* tabs = pages->tabBar();
        const QRect tab = tabs->tabRect(names.page);
        // The previous round left the view at a grid cell, so the tabs may need scrolling back to.
        QVERIFY(scrollToByMouse(window, scroller, tabs, tab));
        clickAt(window, tabs, tab.center());
        QCOMPARE(pages->currentIndex(), names.page);

        auto* armButton = control<ColorButton>(window, names.armButton);
        // The button's right 600 pixels may stay out of view: of one 1000 wide, the left 400 are
        // enough, and the click falls at x 40.
        QVERIFY2(
            scrollToByMouse(window, scroller, armButton, armButton->rect().adjusted(0, 0, -600, 0)),
            names.armButton);
        clickAt(window, armButton, {40, armButton->height() / 2});
        QVERIFY2(armButton->isChecked(), names.armButton);

        auto* grid = control<SheetWidget>(window, names.sheet);
        // The cell's rectangle is relative to the grid's viewport, while the helpers map from the
        // grid itself, hence the shift.
        const QRect cell = grid->cellRect({2, 2}).translated(grid->viewport()->pos());
        QVERIFY(scrollToByMouse(window, scroller, grid, cell));
        clickAt(window, grid, cell.center());
        QCOMPARE(grid->sheet().cell(2, 2), std::string("Y"));
        // One mark uses up the arming, so each sheet needs its own button pressed first.
        QVERIFY(!armButton->isChecked());
    }

    QTabBar* tabs = pages->tabBar();
    QVERIFY(scrollToByMouse(window, scroller, tabs, tabs->tabRect(4)));
    clickAt(window, tabs, tabs->tabRect(4).center());
    auto* runningTotal = control<OutlinedLabel>(window, "runcap");
    QVERIFY(scrollToByMouse(window, scroller, runningTotal, runningTotal->rect()));
    QCOMPARE(runningTotalShown(window), QStringLiteral("000400"));
}

QTEST_MAIN(SmallScreenTest)
#include "tst_small_screen.moc"
