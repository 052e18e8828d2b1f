/*
 * Table tests for the functions that decide where the sheet's cursor goes and which keys a cell
 * editor gives up. The cursor tests share one sheet with gaps in its item names, so that the rules
 * for skipping unnamed rows show in the row numbers. cursorOnItems corrects a given cell,
 * cursorTarget works out the cell a key leads to, and editorHandsOver answers yes or no for a key
 * and its modifiers. Cells are written column first, with day columns 1 to 7 and items from row 1.
 */
#include "cell_pos_printing.h"
#include "record/sheet.h"
#include "ui/sheet/sheet_keys.h"

#include <QTest>

using namespace vimtally;

namespace {

// Rows 1-3, 5 and 20-60 name items; the others, row 4 and 6-19 among them, do not.
Sheet sheetWithGaps() {
    Sheet sheet;
    // Rows 0 to 100, with row 0 the title row, so forty unnamed rows follow the last item at 60.
    sheet.setRowCount(101);
    for (int row : {1, 2, 3, 5})
        sheet.setCell(0, row, "Item " + std::to_string(row));
    for (int row = 20; row <= 60; ++row)
        sheet.setCell(0, row, "Item " + std::to_string(row));
    sheet.setCell(0, 30, "   "); // blank: names nothing
    return sheet;
}

} // namespace

class TestSheetKeys : public QObject {
    Q_OBJECT

private slots:
    void cursorStaysOnTheItems_data();
    void cursorStaysOnTheItems();
    void cursorMoves_data();
    void cursorMoves();
    void editorHandsOver_data();
    void editorHandsOver();
};

// The search for an item goes down first and turns back only when nothing is named below: row 6
// lands on 20 though row 5 is next to it, while row 80 falls back to 60. Columns are held to 1 to
// 7, so 0 becomes Monday and 324 becomes Sunday.
void TestSheetKeys::cursorStaysOnTheItems_data() {
    QTest::addColumn<bool>("items");
    QTest::addColumn<CellPos>("cell");
    QTest::addColumn<CellPos>("expected");

    QTest::newRow("an item's day cell stays") << true << CellPos{4, 21} << CellPos{4, 21};
    QTest::newRow("the title corner: the first item's Monday")
        << true << CellPos{0, 0} << CellPos{1, 1};
    QTest::newRow("the title row") << true << CellPos{5, 0} << CellPos{5, 1};
    QTest::newRow("the name column") << true << CellPos{0, 3} << CellPos{1, 3};
    QTest::newRow("an unnamed row: the next item down") << true << CellPos{4, 6} << CellPos{4, 20};
    QTest::newRow("a blank name: the next item down") << true << CellPos{4, 30} << CellPos{4, 31};
    QTest::newRow("below the last item: the last item") << true << CellPos{4, 80} << CellPos{4, 60};
    QTest::newRow("the parked corner") << true << CellPos{324, 324} << CellPos{7, 60};
    // With no row to fall back on, the result is a cell outside the sheet, which a caller has to
    // check for before using it.
    QTest::newRow("no item at all: outside the sheet") << false << CellPos{1, 1} << CellPos{-1, -1};
}

void TestSheetKeys::cursorStaysOnTheItems() {
    QFETCH(bool, items);
    QFETCH(CellPos, cell);
    QFETCH(CellPos, expected);

    Sheet sheet = sheetWithGaps();
    // The names are emptied for the one data row that wants a sheet without items.
    if (!items)
        sheet.setRowTitles({});
    QCOMPARE(cursorOnItems(sheet, cell), expected);
}

// Expected cells depend on the view that cursorMoves passes in. Keys are cast to int and modifiers
// held as Qt::KeyboardModifiers because Qt Test requires a streamed value to have its column's
// type.
void TestSheetKeys::cursorMoves_data() {
    QTest::addColumn<CellPos>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<CellPos>("expected");

    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    QTest::newRow("up") << CellPos{3, 3} << int(Qt::Key_Up) << none << CellPos{3, 2};
    QTest::newRow("up over an unnamed row")
        << CellPos{3, 5} << int(Qt::Key_Up) << none << CellPos{3, 3};
    QTest::newRow("up stops at the first item, never the title row")
        << CellPos{3, 1} << int(Qt::Key_Up) << none << CellPos{3, 1};
    QTest::newRow("down over unnamed rows")
        << CellPos{3, 5} << int(Qt::Key_Down) << none << CellPos{3, 20};
    QTest::newRow("down over a blank name")
        << CellPos{3, 29} << int(Qt::Key_Down) << none << CellPos{3, 31};
    QTest::newRow("down stops at the last item")
        << CellPos{3, 60} << int(Qt::Key_Down) << none << CellPos{3, 60};
    QTest::newRow("shift+down moves as down")
        << CellPos{3, 2} << int(Qt::Key_Down) << shift << CellPos{3, 3};
    QTest::newRow("left stops at Monday, never the name column")
        << CellPos{1, 2} << int(Qt::Key_Left) << none << CellPos{1, 2};
    QTest::newRow("right") << CellPos{3, 2} << int(Qt::Key_Right) << none << CellPos{4, 2};
    QTest::newRow("right stops at Sunday")
        << CellPos{7, 2} << int(Qt::Key_Right) << none << CellPos{7, 2};
    QTest::newRow("home") << CellPos{5, 3} << int(Qt::Key_Home) << none << CellPos{1, 3};
    QTest::newRow("end") << CellPos{2, 3} << int(Qt::Key_End) << none << CellPos{7, 3};
    QTest::newRow("ctrl+home: the first item's Monday")
        << CellPos{5, 40} << int(Qt::Key_Home) << ctrl << CellPos{1, 1};
    QTest::newRow("ctrl+end: the last item's Sunday")
        << CellPos{2, 3} << int(Qt::Key_End) << ctrl << CellPos{7, 60};
    QTest::newRow("page up by the rows in view")
        << CellPos{3, 50} << int(Qt::Key_PageUp) << none << CellPos{3, 33};
    // 25 - 17 = 8 is unnamed, so the search goes down to 20; row 5 is nearer but is not chosen.
    QTest::newRow("page up to an unnamed row: the next item down")
        << CellPos{3, 25} << int(Qt::Key_PageUp) << none << CellPos{3, 20};
    // 5 - 17 = -12 lies above the sheet, so the move ends at the first item.
    QTest::newRow("page up stops at the first item")
        << CellPos{3, 5} << int(Qt::Key_PageUp) << none << CellPos{3, 1};
    QTest::newRow("page down by the rows in view")
        << CellPos{3, 20} << int(Qt::Key_PageDown) << none << CellPos{3, 37};
    // 2 + 17 = 19 is unnamed, and here the search goes back up to 5, although item 20 is the very
    // next row.
    QTest::newRow("page down to an unnamed row: the item before it")
        << CellPos{3, 2} << int(Qt::Key_PageDown) << none << CellPos{3, 5};
    QTest::newRow("page down stops at the last item")
        << CellPos{3, 50} << int(Qt::Key_PageDown) << none << CellPos{3, 60};
    // Row 58 lies below the view, which shows that the target is taken from the view and not
    // counted from the cursor.
    QTest::newRow("ctrl+page up: the top row in view")
        << CellPos{3, 58} << int(Qt::Key_PageUp) << ctrl << CellPos{3, 40};
    QTest::newRow("ctrl+page down: the last row in view")
        << CellPos{3, 45} << int(Qt::Key_PageDown) << ctrl << CellPos{3, 56};
    // The first entry spells out std::pair so that the list's type can be deduced from it; its
    // name becomes a const char*, as the %s in addRow needs. A key that is no cursor move must
    // give back the starting cell.
    for (const auto& [name, key] : {std::pair{"tab", Qt::Key_Tab},
                                    {"letter", Qt::Key_A},
                                    {"digit", Qt::Key_5},
                                    {"space", Qt::Key_Space},
                                    {"escape", Qt::Key_Escape},
                                    {"enter", Qt::Key_Return}})
        QTest::addRow("%s does not move", name)
            << CellPos{3, 3} << int(key) << none << CellPos{3, 3};
}

void TestSheetKeys::cursorMoves() {
    QFETCH(CellPos, from);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(CellPos, expected);

    const Sheet sheet = sheetWithGaps();
    // Top row in view, last row in view and rows to a page: 56 - 40 + 1 = 17.
    const KeyView view{40, 56, 17};
    QCOMPARE(cursorTarget(sheet, from, key, modifiers, view), expected);
}

// True means the editor leaves the key to the sheet. Keys that work inside the text stay with the
// editor, with or without Ctrl, as the two rows for left show.
void TestSheetKeys::editorHandsOver_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("handsOver");

    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    const Qt::KeyboardModifiers alt(Qt::AltModifier);
    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    QTest::newRow("up") << int(Qt::Key_Up) << none << true;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << none << true;
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << true;
    QTest::newRow("tab") << int(Qt::Key_Tab) << none << true;
    // Qt reports Shift+Tab as Key_Backtab with Shift still set, so Shift must not hold the key
    // back as Alt does in the next row.
    QTest::newRow("backtab") << int(Qt::Key_Backtab) << shift << true;
    QTest::newRow("alt+tab") << int(Qt::Key_Tab) << alt << false;
    QTest::newRow("ctrl+z undoes on the sheet") << int(Qt::Key_Z) << ctrl << true;
    // The parentheses are needed because << binds tighter than |.
    QTest::newRow("ctrl+shift+z") << int(Qt::Key_Z) << (ctrl | shift) << true;
    QTest::newRow("ctrl+y") << int(Qt::Key_Y) << ctrl << true;
    QTest::newRow("z edits") << int(Qt::Key_Z) << none << false;
    QTest::newRow("left edits") << int(Qt::Key_Left) << none << false;
    QTest::newRow("ctrl+left edits") << int(Qt::Key_Left) << ctrl << false;
    QTest::newRow("home edits") << int(Qt::Key_Home) << none << false;
    QTest::newRow("end edits") << int(Qt::Key_End) << none << false;
    QTest::newRow("right edits") << int(Qt::Key_Right) << none << false;
    QTest::newRow("insert edits") << int(Qt::Key_Insert) << none << false;
    QTest::newRow("return edits") << int(Qt::Key_Return) << none << false;
    QTest::newRow("delete edits") << int(Qt::Key_Delete) << none << false;
    QTest::newRow("a letter edits") << int(Qt::Key_Y) << none << false;
}

void TestSheetKeys::editorHandsOver() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, handsOver);

    // The test method of the same name hides the free function inside the class, so the call has
    // to be qualified.
    QCOMPARE(vimtally::editorHandsOver(key, modifiers), handsOver);
}

// The functions under test work on plain values, so no application object is created.
QTEST_APPLESS_MAIN(TestSheetKeys)
#include "tst_sheet_keys.moc"
