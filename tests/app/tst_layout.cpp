/*
 * Starts the main window on prepared files and checks where its controls stand, how they are
 * coloured, and what a page change, the clock and the speed adjustor do to them. Each test, and
 * each data row, builds its own WindowFixture, so no state passes from one to the next. Files are
 * written before start(), and the controls are then looked up by name through control<T>. Expected
 * places and colours are literal values, so a change of design has to be made here as well. Two
 * tests go further and grab a widget's pixels, comparing them with the same text drawn whole.
 */
#include "drawn_text.h"
#include "ui/controls/bevel_frame.h"
#include "ui/controls/color_button.h"
#include "ui/controls/hot_label.h"
#include "ui/controls/outlined_label.h"
#include "ui/controls/picture.h"
#include "ui/controls/rect_shape.h"
#include "ui/help/adjustor.h"
#include "ui/help/scrolling_credits.h"
#include "ui/sheet/sheet_widget.h"
#include "ui/status/status_bar.h"
#include "ui/weekly_totals_model.h"
#include "window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

using namespace vimtally;
using namespace vimtally::testing;

namespace {

// Written out here rather than taken from the program, so a change of colour there makes
// startupStylesTheNamedControls fail.
const QColor lightColour(219, 226, 166);
const QColor titleColour(207, 200, 124);

// Turns the page with a mouse click in the middle of the tab, not with setCurrentIndex, so a test
// can also click the tab that is already current. The index counts from 0 and must belong to an
// existing tab.
void clickTab(const MainWindow& window, int index) {
    QTabBar* bar = control<QTabWidget>(window, "Tabber")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

} // namespace

// Qt Test runs the private slots one by one; a slot whose name ends in _data is not a test but
// supplies the rows for the test it is named after, so the two names must be changed together.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void mainPageItemsAreCentredOnTheWindow_data();
    void mainPageItemsAreCentredOnTheWindow();
    void heightAloneMovesNothing();
    void startupStylesTheNamedControls();
    void pagesStandInTheirOrder();
    void pageChangeSetsCaptionAndHint_data();
    void pageChangeSetsCaptionAndHint();
    void helpPageRestartsTheTextEachVisit();
    void clockWritesDateAndTimeEachSecond();
    void speedAdjustorSetsTheScrollInterval();
    void speedBoxShowsEveryDigit_data();
    void speedBoxShowsEveryDigit();
    void weeklyTotalsShowWhole();
    void pagesHaveTheDesignedInnerArea();
};

// W is the window's outer width; every width is halved on its own before the subtraction, and
// nothing clamps an edge that falls off the page.
void LayoutTest::mainPageItemsAreCentredOnTheWindow_data() {
    // The columns after outerWidth are the expected left edges. With W = 1185, W / 2 is 592 in
    // whole numbers; surround at 328 is 264 left of that, title at 412 is 180 left, and the
    // pictures start 557 left and 285 right of it.
    QTest::addColumn<int>("outerWidth");
    QTest::addColumn<int>("surround");
    QTest::addColumn<int>("title");
    QTest::addColumn<int>("gcap");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("image1");
    QTest::addColumn<int>("image2");
    QTest::newRow("design width") << 1185 << 328 << 412 << 476 << 448 << 35 << 877;
    // An odd width shows the rounding: 1001 / 2 is 500, so surround stands at 500 - 264 = 236 and
    // Image1 at 500 - 557 = -57.
    QTest::newRow("odd widths") << 1001 << 236 << 320 << 384 << 356 << -57 << 785;
    // Here even surround starts off the page, at 200 - 264 = -64, and the negative value is the
    // expected one.
    QTest::newRow("narrow") << 400 << -64 << 20 << 84 << 56 << -357 << 485;
}

void LayoutTest::mainPageItemsAreCentredOnTheWindow() {
    QFETCH(int, outerWidth);
    QFETCH(int, surround);
    QFETCH(int, title);
    QFETCH(int, gcap);
    QFETCH(int, buttons);
    QFETCH(int, image1);
    QFETCH(int, image2);
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    // resize() sets the size without the window frame, while the table gives the width with it, so
    // the frame's share is measured first and taken off.
    const int frame = window.frameGeometry().width() - window.width();
    window.resize(outerWidth - frame, window.height());
    // Confirms that the window took the width asked for; had it been held to another one, the
    // positions below would be measured against the wrong centre.
    QCOMPARE(window.frameGeometry().width(), outerWidth);

    // x() counts from the left edge of the control's parent, not of the screen, so moving the
    // window does not change the values.
    const auto x = [&window](const char* name) { return control<QWidget>(window, name)->x(); };
    QCOMPARE(x("surround"), surround);
    QCOMPARE(x("title"), title);
    QCOMPARE(x("Gcap"), gcap);
    QCOMPARE(x("totalise"), buttons);
    QCOMPARE(x("erase1"), buttons);
    // The label's place is worked out from its width at run time instead of a table column, with
    // both halves rounded down separately.
    QCOMPARE(x("PJHotLabel1"),
             outerWidth / 2 - control<HotLabel>(window, "PJHotLabel1")->width() / 2);
    QCOMPARE(x("Image1"), image1);
    QCOMPARE(x("Image2"), image2);
}

// Places depend on the width alone: the same eight controls are recorded, the height is changed at
// an unchanged width, and each must still be where it was.
void LayoutTest::heightAloneMovesNothing() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    QList<QWidget*> items;
    for (const char* name :
         {"surround", "title", "Gcap", "totalise", "erase1", "PJHotLabel1", "Image1", "Image2"})
        items << control<QWidget>(window, name);
    QList<QPoint> before;
    for (QWidget* item : items)
        before << item->pos();
    window.resize(window.width(), 400);
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(items[i]->pos(), before[i]);
    // The status bar is the exception, as it keeps to the bottom edge: 400 high less its own 48
    // puts its top at 352.
    QCOMPARE(control<StatusBar>(window, "stat")->geometry(), QRect(0, 352, window.width(), 48));
}

void LayoutTest::startupStylesTheNamedControls() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    QCOMPARE(control<OutlinedLabel>(window, "title")->fontColor(), lightColour);
    QCOMPARE(control<OutlinedLabel>(window, "Gcap")->fontColor(), QColor(Qt::yellow));
    QCOMPARE(control<BevelFrame>(window, "surround")->color(), lightColour);
    QCOMPARE(control<BevelFrame>(window, "surround")->highlightShade(), QColor(255, 255, 230));
    QCOMPARE(control<ColorButton>(window, "totalise")->faceColor(), lightColour);
    QCOMPARE(control<ColorButton>(window, "erase1")->faceColor(), lightColour);
    QCOMPARE(control<StatusBar>(window, "stat")->color(), lightColour);
    // Groups the controls that belong to one sheet page, so the loop below puts the three pages
    // through the same checks.
    struct SheetPageNames {
        const char* sheet;
        const char* armButton;
        const char* background;
        const char* panel;
    };
    for (const SheetPageNames& names :
         {SheetPageNames{"Health", "Hbutton", "sh2", "Shape1"},
          SheetPageNames{"indulge", "indbutton", "sh3", "Shape2"},
          SheetPageNames{"exergrid", "exerbutton", "sh6", "Shape3"}}) {
        const SheetWidget* grid = control<SheetWidget>(window, names.sheet);
        const ColorButton* armButton = control<ColorButton>(window, names.armButton);
        QCOMPARE(grid->cellColor(), lightColour);
        QCOMPARE(grid->titleColor(), titleColour);
        // Column 0 is the wide one at 300; column 1 stands for the narrower columns after it.
        QCOMPARE(grid->colWidth(0), 300);
        QCOMPARE(grid->colWidth(1), 70);
        // Compared with the grid and not with a number, so the button has to follow the grid's
        // width.
        QCOMPARE(armButton->width(), grid->width());
        QCOMPARE(armButton->faceColor(), QColor(128, 0, 0));
        QCOMPARE(control<RectShape>(window, names.background)->fillColor(), lightColour);
        QCOMPARE(control<RectShape>(window, names.panel)->fillColor(), QColor(Qt::black));
    }
    QCOMPARE(control<RectShape>(window, "Shape6")->fillColor(), lightColour);
    QCOMPARE(control<RectShape>(window, "Shape5")->fillColor(), QColor(Qt::black));
    QCOMPARE(control<RectShape>(window, "spdshape")->fillColor(), lightColour);
}

// This test does not call writeStandardFiles(), unlike the others, so its order and geometry are
// checked without that step.
void LayoutTest::pagesStandInTheirOrder() {
    WindowFixture fixture;
    MainWindow& window = fixture.start();
    QStringList labels;
    for (int i = 0; i < control<QTabWidget>(window, "Tabber")->count(); ++i)
        labels << control<QTabWidget>(window, "Tabber")->tabText(i);
    // The other tests pick pages by number, so this order is what their indexes rest on: 1 to 3
    // are the sheets, 4 is Configure and 5 is Help.
    QCOMPARE(labels, (QStringList{"Main", "Healthy Food", "Indulgences", "Exercises", "Configure",
                                  "Help"}));
    QCOMPARE(window.size(), MainWindow::clientSize);
    QCOMPARE(control<QTabWidget>(window, "Tabber")->geometry(), QRect(0, 0, 1169, 605));
    // The bar starts where the tab widget ends, at 605, and is as wide, so the two neither overlap
    // nor leave a gap.
    QCOMPARE(control<StatusBar>(window, "stat")->geometry(), QRect(0, 605, 1169, 48));
    QCOMPARE(control<SheetWidget>(window, "Health")->geometry(), QRect(2, 0, 839, 473));
    QCOMPARE(control<ColorButton>(window, "Hbutton")->x(), 6);
    QCOMPARE(control<ColorButton>(window, "indbutton")->x(), 2);
    QCOMPARE(control<ScrollingCredits>(window, "helper")->geometry(), QRect(9, 8, 833, 550));
    QCOMPARE(control<Adjustor>(window, "twist")->geometry(), QRect(962, 248, 65, 57));
}

void LayoutTest::pageChangeSetsCaptionAndHint_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::newRow("Healthy Food") << 1 << "Vimtally <Healthy Food>"
                                  << "30 Points are Scored for Each Healthy Food Choice";
    QTest::newRow("Indulgences") << 2 << "Vimtally <Indulgences>"
                                 << "20 Points are Deducted for Each Indulgence";
    QTest::newRow("Exercises") << 3 << "Vimtally <Exercises>"
                               << "50 Points are Scored for Each Exercise Taken";
    QTest::newRow("Configure") << 4 << "Vimtally <Configure>"
                               << "Use Configure Page to Add or Subtract Items";
    QTest::newRow("Help") << 5 << "Vimtally <Help>"
                          << "Scrolling Help Page";
}

void LayoutTest::pageChangeSetsCaptionAndHint() {
    QFETCH(int, page);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    clickTab(window, page);
    QCOMPARE(window.windowTitle(), caption);
    QCOMPARE(control<QLabel>(window, "statcap")->text(), hint);
    // The window has not been on the Help page before this click, so the text may be running only
    // in the row for page 5.
    QCOMPARE(control<ScrollingCredits>(window, "helper")->animate(), page == 5);

    clickTab(window, 0);
    // The first page's caption is not built from its tab label, which is just "Main"; the other
    // five captions do repeat theirs.
    QCOMPARE(window.windowTitle(), QStringLiteral("Vimtally <Main Screen>"));
    QCOMPARE(control<QLabel>(window, "statcap")->text(),
             QStringLiteral("Calculate/Delete Buttons are Available at end of Week"));
    // The caption changes with the page, but the application name has to stay the plain one.
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Vimtally"));
}

void LayoutTest::helpPageRestartsTheTextEachVisit() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    ScrollingCredits* helper = control<ScrollingCredits>(window, "helper");
    clickTab(window, 5);
    const int start = helper->scrollOffset();
    // A restart puts the text one line height more than the control's own height away.
    QCOMPARE(start, helper->height() + helper->textLineHeight());
    // Stepping by hand makes the distance exact: each step lowers the offset by 1, so 30 steps
    // leave start - 30 for the check after the next click.
    for (int i = 0; i < 30; ++i)
        helper->step();
    clickTab(window, 5); // its own tab again: no page change, no restart
    QCOMPARE(helper->scrollOffset(), start - 30);
    clickTab(window, 0);
    QVERIFY(helper->animate()); // nothing stops it
    clickTab(window, 5);
    QCOMPARE(helper->scrollOffset(), start);
}

void LayoutTest::clockWritesDateAndTimeEachSecond() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    // The date and time show from the start, before the clock first ticks, and each tick shows
    // the time anew.
    MainWindow& window = fixture.start(QDate(2026, 12, 16), false);
    const StatusBar* bar = control<StatusBar>(window, "stat");
    // The text of panel 1 is padded with three blanks in front, which are checked here, whereas
    // the time below is trimmed before it is compared.
    QVERIFY(bar->panelText(1).startsWith(QStringLiteral("   ")));
    QVERIFY(bar->panelText(1).contains(QStringLiteral("16")));
    QCOMPARE(bar->panelText(2).trimmed(), QStringLiteral("16:05:07"));
    QCOMPARE(control<QTimer>(window, "Timer1")->interval(), 1000);
    // The fixture's clock stands still until it is set, so one second is added by hand. The wait
    // of 3000 ms then leaves room for more than one tick of the 1000 ms timer.
    fixture.clock.set(QDateTime(QDate(2026, 12, 16), QTime(16, 5, 8)));
    window.show();
    QTRY_COMPARE_WITH_TIMEOUT(bar->panelText(2).trimmed(), QStringLiteral("16:05:08"), 3000);
}

void LayoutTest::speedAdjustorSetsTheScrollInterval() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    QCOMPARE(control<ScrollingCredits>(window, "helper")->interval(), 10);
    // The adjustor's position is used as the interval without any scaling: 70 in, 70 out.
    control<Adjustor>(window, "twist")->requestPosition(70);
    QCOMPARE(control<ScrollingCredits>(window, "helper")->interval(), 70);
}

// The number box between the arrow pairs shows the whole position, with or without the caret.
void LayoutTest::speedBoxShowsEveryDigit_data() {
    QTest::addColumn<int>("coarseUps");
    QTest::addColumn<int>("fineUps");
    QTest::addColumn<int>("position");
    // With no clicks the box shows the starting position of 10. Each coarse click adds 10 and each
    // fine click 5, so 8 coarse and 1 fine give 10 + 80 + 5 = 95.
    QTest::newRow("10, unfocused") << 0 << 0 << 10;
    QTest::newRow("20") << 1 << 0 << 20;
    QTest::newRow("50") << 4 << 0 << 50;
    QTest::newRow("80") << 7 << 0 << 80;
    QTest::newRow("90") << 8 << 0 << 90;
    QTest::newRow("95") << 8 << 1 << 95;
    QTest::newRow("100") << 9 << 0 << 100;
}

void LayoutTest::speedBoxShowsEveryDigit() {
    QFETCH(int, coarseUps);
    QFETCH(int, fineUps);
    QFETCH(int, position);
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    window.activateWindow();
    // hasFocus() is true only in an active window, so the focus check below would fail without
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    clickTab(window, 5);
    Adjustor* twist = control<Adjustor>(window, "twist");
    for (int i = 0; i < coarseUps; ++i)
        QTest::mouseClick(twist->coarseUpButton(), Qt::LeftButton);
    for (int i = 0; i < fineUps; ++i)
        QTest::mouseClick(twist->fineUpButton(), Qt::LeftButton);
    QCOMPARE(twist->position(), position);
    QLineEdit* box = twist->numberBox();
    // A click on an arrow button moves the keyboard into the box, so only the row without clicks
    // is drawn unfocused.
    QCOMPARE(box->hasFocus(), coarseUps + fineUps > 0);

    const QString digits = QString::number(position);
    // Pixels darker than mid grey count as ink. A digit cut off at the edge of the box would be
    // missing from this mask but present in the text it is compared with.
    const QImage drawn = inkMask(box->grab().toImage(), [](QRgb p) { return qGray(p) < 128; });
    const double overlap = bestOverlap(drawn, textMask(digits, box->font()));
    QVERIFY2(overlap > 0.75,
             qPrintable(QStringLiteral("%1 drawn with overlap %2").arg(digits).arg(overlap)));
}

// Every entry reads whole beside the scroll bar, a minus sign or a million included: an entry
// too wide for its row is condensed, never cut or elided.
void LayoutTest::weeklyTotalsShowWhole() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    QByteArray totals;
    QStringList entries;
    // Gives 000030 to 000690, padded to six digits. With the two seven-character entries below
    // that makes 25 rows, enough to need the scroll bar whose width the text must spare.
    for (int week = 1; week <= 23; ++week)
        entries << QStringLiteral("%1").arg(week * 30, 6, 10, QLatin1Char('0'));
    entries << QStringLiteral("-000020") << QStringLiteral("1000040");
    for (const QString& entry : entries)
        totals += entry.toLatin1() + "\r\n";
    fixture.writeFile("cfig.vtz", totals);
    MainWindow& window = fixture.start();
    clickTab(window, 4);
    QListView* keeper = control<QListView>(window, "keeper");
    QVERIFY(keeper->verticalScrollBar()->isVisible());

    // Looks at red and green only, so the yellow text counts as ink and a dark background does
    // not.
    const auto yellowInk = [](QRgb p) { return qRed(p) >= 128 && qGreen(p) >= 128; };
    // Two views are taken, one from the top and one scrolled as far as the last row allows, so the
    // two long entries at the end are seen too. The grab and the row rectangles must both come
    // after the scrolling.
    for (int top : {0, int(entries.size()) - 1}) {
        keeper->scrollTo(keeper->model()->index(top, 0), QAbstractItemView::PositionAtTop);
        const QImage shown = keeper->viewport()->grab().toImage();
        for (int row = 0; row < entries.size(); ++row) {
            const QRect rect = keeper->visualRect(keeper->model()->index(row, 0));
            // A row only partly in view would look cut whatever its width, so it is passed over.
            if (!keeper->viewport()->rect().contains(rect))
                continue;
            const QImage drawn = inkMask(shown.copy(rect), yellowInk);
            const QRect ink = inkBounds(drawn);
            const QImage whole = textMask(entries[row], keeper->font());
            QVERIFY(ink.isValid());
            // The last pixel column of the row must be free of ink, since text running into it may
            // have been cut there.
            QVERIFY2(ink.right() < rect.width() - 1, qPrintable(entries[row]));
            // The drawn text against the whole text stretched to the drawn width.
            const qreal scale = qreal(ink.width()) / whole.width();
            // Limits how far an entry may be condensed: whole text 50 pixels wide may be drawn 45
            // wide (0.9) but not 40 (0.8).
            QVERIFY2(scale > 0.8, qPrintable(entries[row]));
            const double overlap =
                bestOverlap(drawn, textMask(entries[row], keeper->font(), scale));
            QVERIFY2(
                overlap > 0.7,
                qPrintable(
                    QStringLiteral("%1 drawn with overlap %2").arg(entries[row]).arg(overlap)));
        }
    }
}

// Each page is made current in turn and measured. The expected size is 8 narrower and 38 lower
// than the tab widget's 1169 by 605.
void LayoutTest::pagesHaveTheDesignedInnerArea() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    for (int page = 0; page < control<QTabWidget>(window, "Tabber")->count(); ++page) {
        control<QTabWidget>(window, "Tabber")->setCurrentIndex(page);
        QCOMPARE(control<QTabWidget>(window, "Tabber")->currentWidget()->size(), QSize(1161, 567));
    }
}

// Supplies main() with the QApplication that widgets need. The .moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
