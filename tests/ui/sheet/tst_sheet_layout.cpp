/*
 * Checks the arithmetic that turns pixels into cells and cells into rectangles, and that decides
 * how far the sheet scrolls. Each test starts from windowLayout, scrolls by setting the top row or
 * left column, and compares with fixed positions. The title row and item column keep their place
 * while the other cells move.
 */
#include "cell_pos_printing.h"
#include "ui/sheet/sheet_layout.h"

#include <QTest>

using namespace vimtally;

namespace {

// The sheet as the window shows it: 8 x 101, a 300 px item column, 70 px day columns, 24 px
// rows, 2 px lines, in a view of 820 x 469.
SheetLayout windowLayout(QSize view = {820, 469}) {
    SheetLayout layout;
    layout.setShape(8, 101, 1, 1);
    // Only the item column is given a width; the day columns, rows and lines keep the sizes the
    // layout starts with.
    layout.setColWidth(0, 300);
    layout.setViewSize(view);
    layout.setTopRow(1);
    layout.setLeftCol(1);
    return layout;
}

} // namespace

class TestSheetLayout : public QObject {
    Q_OBJECT

private slots:
    void cellAt_data();
    void cellAt();
    void titlesStayWhileRowsScroll();
    void verticalScrolling();
    void horizontalScrolling();
};

// A line belongs to the cell before it: the item column covers x 0 to 301, MON starts at 302 and
// SUN covers 734 to 805. A point past the last column or row gets -1 for that coordinate alone.
void TestSheetLayout::cellAt_data() {
    QTest::addColumn<int>("topRow");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<CellPos>("expected");

    QTest::newRow("corner") << 1 << QPoint(0, 0) << CellPos{0, 0};
    QTest::newRow("last pixel of the item column") << 1 << QPoint(299, 30) << CellPos{0, 1};
    QTest::newRow("line after the item column") << 1 << QPoint(301, 30) << CellPos{0, 1};
    QTest::newRow("first pixel of MON") << 1 << QPoint(302, 30) << CellPos{1, 1};
    QTest::newRow("line below the title row") << 1 << QPoint(310, 25) << CellPos{1, 0};
    QTest::newRow("first item row") << 1 << QPoint(310, 26) << CellPos{1, 1};
    QTest::newRow("SUN") << 1 << QPoint(803, 30) << CellPos{7, 1};
    QTest::newRow("line after SUN") << 1 << QPoint(805, 30) << CellPos{7, 1};
    QTest::newRow("beyond the last column") << 1 << QPoint(806, 30) << CellPos{-1, 1};
    QTest::newRow("scrolled: first row below the titles")
        << 40 << QPoint(310, 26) << CellPos{1, 40};
    QTest::newRow("scrolled: title row stays") << 40 << QPoint(310, 10) << CellPos{1, 0};
    // With 84 on top, row 100 and its line cover y 442 to 467, so 468 is one pixel past it.
    QTest::newRow("scrolled: below the last row") << 84 << QPoint(310, 468) << CellPos{1, -1};
}

void TestSheetLayout::cellAt() {
    QFETCH(int, topRow);
    QFETCH(QPoint, point);
    QFETCH(CellPos, expected);

    SheetLayout layout = windowLayout();
    layout.setTopRow(topRow);
    QCOMPARE(layout.cellAt(point), expected);
}

void TestSheetLayout::titlesStayWhileRowsScroll() {
    SheetLayout layout = windowLayout();
    layout.setTopRow(40);
    // Column 3 starts at 302 + 2 * 72 = 446. The rectangle leaves out the line that cellAt counts
    // in.
    QCOMPARE(layout.cellRect({3, 0}), QRect(446, 0, 70, 24));
    QCOMPARE(layout.cellRect({0, 40}), QRect(0, 26, 300, 24));
    QCOMPARE(layout.cellRect({3, 40}), QRect(446, 26, 70, 24));
    QVERIFY(layout.cellRect({3, 39}).isEmpty());
    QVERIFY(layout.cellRect({3, 8}).isEmpty());
    QVERIFY(layout.cellRect({3, 101}).isEmpty());
}

void TestSheetLayout::verticalScrolling() {
    SheetLayout layout = windowLayout();
    // (469 - 26) / 26 gives 17 whole rows, and 101 - 17 = 84 is the last top row that still fills
    // the view.
    QCOMPARE(layout.rowsInView(), 17);
    QCOMPARE(layout.maxTopRow(), 84);
    layout.setTopRow(40);
    QCOMPARE(layout.lastRowInView(), 56);
    // The view moves no further than needed: row 5 becomes the top row, 56 is already showing, and
    // 57 pushes the top to 41. Row 0 is the fixed title row, so asking for it scrolls nothing.
    QCOMPARE(layout.topRowShowing(5), 5);
    QCOMPARE(layout.topRowShowing(56), 40);
    QCOMPARE(layout.topRowShowing(57), 41);
    QCOMPARE(layout.topRowShowing(100), 84);
    QCOMPARE(layout.topRowShowing(0), 40);
}

void TestSheetLayout::horizontalScrolling() {
    SheetLayout layout = windowLayout({500, 469});
    // (500 - 302) / 72 leaves room for two whole day columns, hence 8 - 2 = 6 as the furthest left
    // column.
    QCOMPARE(layout.colsInView(), 2);
    QCOMPARE(layout.maxLeftCol(), 6);
    QCOMPARE(layout.leftColShowing(2), 1);
    QCOMPARE(layout.leftColShowing(5), 4);
    layout.setLeftCol(4);
    QCOMPARE(layout.cellRect({5, 3}), QRect(374, 78, 70, 24));
    QVERIFY(layout.cellRect({3, 3}).isEmpty());
    QCOMPARE(layout.cellAt({310, 80}), (CellPos{4, 3}));
    QCOMPARE(layout.leftColShowing(2), 2);
}

QTEST_APPLESS_MAIN(TestSheetLayout)
#include "tst_sheet_layout.moc"
