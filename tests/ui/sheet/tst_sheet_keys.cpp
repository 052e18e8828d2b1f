#include "cell_pos_printing.h"
#include "record/sheet.h"
#include "ui/sheet/sheet_keys.h"

#include <QTest>

using namespace vimtally;

class TestSheetKeys : public QObject {
    Q_OBJECT

private slots:
    void stepsFromADayCell_data();
    void stepsFromADayCell();
    void editorHandsOver_data();
    void editorHandsOver();
};

void TestSheetKeys::stepsFromADayCell_data() {
    QTest::addColumn<CellPos>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<CellPos>("expected");

    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    QTest::newRow("up") << CellPos{3, 9} << int(Qt::Key_Up) << none << CellPos{3, 8};
    QTest::newRow("up stops at the first day row")
        << CellPos{3, 1} << int(Qt::Key_Up) << none << CellPos{3, 1};
    QTest::newRow("down stops at the last row")
        << CellPos{3, 100} << int(Qt::Key_Down) << none << CellPos{3, 100};
    QTest::newRow("left stops at the first day column")
        << CellPos{1, 9} << int(Qt::Key_Left) << none << CellPos{1, 9};
    QTest::newRow("right") << CellPos{3, 9} << int(Qt::Key_Right) << none << CellPos{4, 9};
    QTest::newRow("home") << CellPos{5, 9} << int(Qt::Key_Home) << none << CellPos{1, 9};
    QTest::newRow("end") << CellPos{2, 9} << int(Qt::Key_End) << none << CellPos{7, 9};
    QTest::newRow("ctrl+home") << CellPos{5, 9} << int(Qt::Key_Home) << ctrl << CellPos{1, 1};
    QTest::newRow("ctrl+end") << CellPos{2, 9} << int(Qt::Key_End) << ctrl << CellPos{7, 100};
    QTest::newRow("page up stops at the first day row")
        << CellPos{3, 10} << int(Qt::Key_PageUp) << none << CellPos{3, 1};
    QTest::newRow("page down moves by the rows in view")
        << CellPos{3, 10} << int(Qt::Key_PageDown) << none << CellPos{3, 27};
    QTest::newRow("ctrl+page up goes to the top row in view")
        << CellPos{3, 80} << int(Qt::Key_PageUp) << ctrl << CellPos{3, 40};
    QTest::newRow("ctrl+page down goes to the last row in view")
        << CellPos{3, 10} << int(Qt::Key_PageDown) << ctrl << CellPos{3, 56};
    QTest::newRow("tab") << CellPos{3, 9} << int(Qt::Key_Tab) << none << CellPos{4, 9};
    QTest::newRow("tab wraps to the next row")
        << CellPos{7, 9} << int(Qt::Key_Tab) << none << CellPos{1, 10};
    QTest::newRow("tab wraps from the last cell to the first")
        << CellPos{7, 100} << int(Qt::Key_Tab) << none << CellPos{1, 1};
    QTest::newRow("backtab") << CellPos{3, 9} << int(Qt::Key_Backtab) << shift << CellPos{2, 9};
    QTest::newRow("backtab wraps to the previous row")
        << CellPos{1, 9} << int(Qt::Key_Backtab) << shift << CellPos{7, 8};
    QTest::newRow("backtab wraps from the first cell to the last")
        << CellPos{1, 1} << int(Qt::Key_Backtab) << shift << CellPos{7, 100};
    QTest::newRow("shift+tab steps back like backtab")
        << CellPos{1, 9} << int(Qt::Key_Tab) << shift << CellPos{7, 8};
    QTest::newRow("a letter has no step")
        << CellPos{3, 9} << int(Qt::Key_A) << none << CellPos{3, 9};

    // From the parked corners every key lands on a day cell.
    QTest::newRow("parked: tab") << CellPos{324, 324} << int(Qt::Key_Tab) << none << CellPos{1, 1};
    QTest::newRow("parked: tab from the other corner")
        << CellPos{123, 124} << int(Qt::Key_Tab) << none << CellPos{1, 1};
    QTest::newRow("parked: home") << CellPos{324, 324} << int(Qt::Key_Home) << none
                                  << CellPos{1, 100};
    QTest::newRow("parked: backtab")
        << CellPos{324, 324} << int(Qt::Key_Backtab) << shift << CellPos{7, 100};
    QTest::newRow("parked: up") << CellPos{324, 324} << int(Qt::Key_Up) << none << CellPos{7, 100};
    QTest::newRow("parked: ctrl+page up")
        << CellPos{324, 324} << int(Qt::Key_PageUp) << ctrl << CellPos{7, 40};
}

void TestSheetKeys::stepsFromADayCell() {
    QFETCH(CellPos, from);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(CellPos, expected);

    Sheet sheet;
    sheet.setRowCount(101);
    const KeyView view{40, 56, 17};
    QCOMPARE(keyTarget(sheet, from, key, modifiers, view), expected);
}

void TestSheetKeys::editorHandsOver_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<bool>("handsOver");

    // The editor holds three characters.
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    const Qt::KeyboardModifiers alt(Qt::AltModifier);
    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    QTest::newRow("up") << int(Qt::Key_Up) << none << 1 << 1 << true;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << none << 1 << 1 << true;
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << 1 << 1 << true;
    QTest::newRow("tab") << int(Qt::Key_Tab) << none << 1 << 1 << true;
    QTest::newRow("alt+tab") << int(Qt::Key_Tab) << alt << 1 << 1 << false;
    QTest::newRow("insert") << int(Qt::Key_Insert) << none << 1 << 1 << true;
    QTest::newRow("shift+insert") << int(Qt::Key_Insert) << shift << 1 << 1 << false;
    QTest::newRow("left at the start") << int(Qt::Key_Left) << none << 0 << 0 << true;
    QTest::newRow("left inside") << int(Qt::Key_Left) << none << 1 << 1 << false;
    QTest::newRow("left, all selected") << int(Qt::Key_Left) << none << 0 << 3 << true;
    QTest::newRow("left, part selected from the start")
        << int(Qt::Key_Left) << none << 0 << 2 << false;
    QTest::newRow("home at the end") << int(Qt::Key_Home) << none << 3 << 3 << false;
    QTest::newRow("ctrl+left inside") << int(Qt::Key_Left) << ctrl << 1 << 1 << true;
    QTest::newRow("right at the end") << int(Qt::Key_Right) << none << 3 << 3 << true;
    QTest::newRow("right at the start") << int(Qt::Key_Right) << none << 0 << 0 << false;
    QTest::newRow("end, all selected") << int(Qt::Key_End) << none << 0 << 3 << true;
    QTest::newRow("end, part selected to the end") << int(Qt::Key_End) << none << 1 << 3 << false;
    QTest::newRow("ctrl+end inside") << int(Qt::Key_End) << ctrl << 1 << 1 << true;
    QTest::newRow("return edits") << int(Qt::Key_Return) << none << 1 << 1 << false;
    QTest::newRow("delete edits") << int(Qt::Key_Delete) << none << 1 << 1 << false;
    QTest::newRow("a letter edits") << int(Qt::Key_Y) << none << 0 << 3 << false;
}

void TestSheetKeys::editorHandsOver() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(bool, handsOver);

    QCOMPARE(vimtally::editorHandsOver(key, modifiers, {selectionStart, selectionEnd, 3}),
             handsOver);
}

QTEST_APPLESS_MAIN(TestSheetKeys)
#include "tst_sheet_keys.moc"
