/*
 * Drives a real SheetWidget in a shown window with synthetic mouse, key and wheel events, then
 * checks the cells, the read-out, the focus, the editor and the painted pixels. A harness wires
 * sheet, marking and widget together: a press on a new cell raises a select-cell event, on which
 * an armed marking writes its mark, then the click handler takes the read-out, and the release
 * disarms. The order of these events lands in one shared log, which the tests compare as a whole.
 * A test must show the harness before sending input, as focus and cell geometry depend on it, and
 * must arm the marking itself when it expects a mark.
 */
#include "cell_pos_printing.h"
#include "record/sheet.h"
#include "record/sheet_marking.h"
#include "record/sheet_rules.h"
#include "ui/sheet/sheet_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace vimtally;

namespace {

// Set on the widget by the harness, so that the tests that read pixels back know which colour
// means a plain cell and which a title.
const QColor lightColour(219, 226, 166);
const QColor titleColour(207, 200, 124);

// Logs the select-cell events of a sheet, before the marking hears of them.
class SelectLog : public SheetObserver {
public:
    // Keeps references to both arguments, so sheet and log must outlive this object.
    SelectLog(Sheet& sheet, QStringList& log) : sheet_(sheet), log_(log) {
        sheet_.addObserver(this);
    }
    // Takes itself off a sheet that is still alive: the harness declares the sheet earlier and
    // therefore destroys it later.
    ~SelectLog() { sheet_.removeObserver(this); }

private:
    void selectingCell(CellPos cell) override {
        // Column comes first, then row, both counted from zero: cell {2, 5} is logged as "select
        // 2,5", while its read-out says "Column 3,Row 6".
        log_ << QStringLiteral("select %1,%2").arg(cell.col).arg(cell.row);
    }
    Sheet& sheet_;
    QStringList& log_;
};

// A parked healthy-food sheet in a window with one more control after it, marked by the real
// marking as its page wires it: a click shows the read-out and parks, a release disarms. `log`
// records the events in the order they come.
struct Harness {
    // The count includes title row 0, so the default 101 rows are one title row and 100 items, the
    // last of them in row 100.
    explicit Harness(int rows = 101) {
        sheet.setRowCount(rows);
        // Every row names an item, so any day cell may take a mark.
        for (int row = 1; row < rows; ++row)
            sheet.setCell(0, row, "Item " + std::to_string(row));
        // Parks before the widget exists, so the widget starts on a parked sheet. Tests compare
        // the log from its first entry, so nothing in this setup may raise a select-cell event.
        parkSelection(sheet, healthyFood);

        // The window becomes the parent and owner of both controls, and the order of creation
        // gives the Tab order that tabLeavesTheSheet relies on.
        widget = new SheetWidget(sheet, &window);
        next = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(widget);
        layout->addWidget(next);
        // A fixed size keeps the geometry the same from run to run. Several tests lean on it: a
        // row that is cut off at the bottom, room to the right of the last column, and which
        // scroll bars appear.
        widget->setFixedSize(839, 473);
        widget->setColWidth(0, 300);
        widget->setCellColor(lightColour);
        widget->setTitleColor(titleColour);
        QFont font(QStringLiteral("Arial Black"));
        // A size in pixels does not vary with the screen's resolution, as a size in points would.
        font.setPixelSize(16);
        widget->setFont(font);

        // Comes after the select-cell event of the same press, so an armed marking has already
        // written its mark when the read-out is taken.
        QObject::connect(widget, &SheetWidget::clicked, widget, [this] {
            log << QStringLiteral("click");
            readOut = marking.cellReached().readOut;
        });
        // Disarms on any release the widget reports, also after a press that hit no day cell. An
        // armed marking therefore lasts for one press at most.
        QObject::connect(widget, &SheetWidget::released, widget, [this] {
            log << QStringLiteral("up");
            marking.released();
        });
    }

    // Returns a result instead of using QVERIFY here, because QVERIFY only leaves the function it
    // stands in. The caller wraps the call in its own QVERIFY, which ends the test.
    [[nodiscard]] bool show() {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        // Focus is asked for once the window is active, as QApplication reports no focus widget in
        // an inactive window.
        widget->setFocus();
        return QApplication::focusWidget() == widget;
    }

    // Cell rectangles are in the coordinates of the viewport, and mouse events for the cells go
    // there rather than to the scroll area around it.
    QWidget* viewport() const { return widget->viewport(); }
    QPoint centre(CellPos cell) const {
        const QRect rect = widget->cellRect(cell);
        // A cell scrolled out of view has an empty rectangle, whose centre is an unrelated point.
        // The warning names the cell, so that a failure further on can be traced to it.
        if (rect.isEmpty())
            qWarning("cell (%d, %d) is not in view", cell.col, cell.row);
        return rect.center();
    }
    void press(CellPos cell, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(viewport(), button, {}, centre(cell));
    }
    // Goes to the viewport even when the press has opened the editor over the cell, just as Qt
    // sends a real release to the widget that took the press.
    void release(CellPos cell, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(viewport(), button, {}, centre(cell));
    }
    void click(CellPos cell, Qt::MouseButton button = Qt::LeftButton) {
        press(cell, button);
        release(cell, button);
    }
    // Copies the whole sheet, titles included, so that comparing two snapshots shows a change in
    // any cell and not just in the one pressed.
    std::vector<std::vector<std::string>> cells() const {
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < sheet.rowCount(); ++r)
            rows.push_back(sheet.row(r));
        return rows;
    }
    QString text(CellPos cell) const {
        return QString::fromStdString(sheet.cell(cell.col, cell.row));
    }
    // The first condition rules out a cell that is scrolled away, the second one that is cut off
    // at an edge.
    bool whollyInView(CellPos cell) const {
        const QRect rect = widget->cellRect(cell);
        return !rect.isEmpty() && viewport()->rect().contains(rect);
    }

    // Declared before selectLog, which holds a reference to it from construction on.
    QStringList log;
    Sheet sheet;
    // Declared before marking, so it registers with the sheet first. That is what puts its entry
    // ahead of whatever the marking does on the same event.
    SelectLog selectLog{sheet, log};
    SheetMarking marking{sheet, healthyFood};
    // Declared after sheet and marking, so it is destroyed before them and takes the widget along
    // while the objects the widget and its handlers use still exist.
    QWidget window;
    SheetWidget* widget = nullptr;
    QLineEdit* next = nullptr;
    // A text that no read-out has, so a test can tell that no click was reported.
    std::string readOut = "before";
};

// Column 2, row 5. The first day is column 1, since column 0 holds the item names.
const CellPos tueOfRow5{2, 5};
// The bottom right cell of the default harness: 8 columns and 101 rows, counted from zero.
const CellPos lastCell{7, 100};

} // namespace

// Each test builds its own Harness, so no marks, focus or scroll position carry over from one to
// the next. A slot ending in _data supplies the rows for the test of the same name, which Qt Test
// runs once per row.
class TestSheetWidget : public QObject {
    Q_OBJECT

private slots:
    void armedPressMarksAndReleaseDisarms();
    void disarmedPressShowsReadOutAndParks();
    void samePressedCellMarksAgainAfterRearming();
    void pressesThatMarkNothing_data();
    void pressesThatMarkNothing();
    void doubleClickMarksOnce();
    void dragMarksOnlyThePressedCell();
    void pressOnPartlyShownRowScrollsItIntoView();
    void keysMoveOnlyTheCursor_data();
    void keysMoveOnlyTheCursor();
    void spaceOrEnterPressesTheCursorCell_data();
    void spaceOrEnterPressesTheCursorCell();
    void otherKeysChangeNothing_data();
    void otherKeysChangeNothing();
    void cursorIsDrawnOnlyForTheKeyboard();
    void tabLeavesTheSheet();
    void typingWhileHeldWritesTheCell();
    void f2EditsTheCursorCell();
    void undoTakesBackMarksAndEditsLastFirst();
    void pressOnVisibleEditorGoesToTheEditor();
    void rowCountChangeUnparksOntoLastCell();
    void editorGoesWhenItsCellLeavesTheSheet();
    void wheelScrollsWithoutMoving();
    void scrollBarsOnlyWhereCellsDoNotFit_data();
    void scrollBarsOnlyWhereCellsDoNotFit();
    void highlightsOnlyWhenNotParked();
};

void TestSheetWidget::armedPressMarksAndReleaseDisarms() {
    Harness h;
    QVERIFY(h.show());
    h.marking.arm();

    // Press and release are sent apart, to look at the state between them: the mark is there, the
    // marking is still armed, and the editor lies exactly over the cell with its text selected.
    h.press(tueOfRow5);
    QCOMPARE(h.text(tueOfRow5), QStringLiteral("Y"));
    QCOMPARE(h.readOut, "Column 3,Row 6");
    QVERIFY(h.sheet.isParked());
    QVERIFY(h.marking.isArmed());
    QVERIFY(h.widget->isEditorVisible());
    QCOMPARE(h.widget->editor()->geometry(), h.widget->cellRect(tueOfRow5));
    QCOMPARE(h.widget->editor()->text(), QStringLiteral("Y"));
    QCOMPARE(h.widget->editor()->selectedText(), QStringLiteral("Y"));
    QCOMPARE(QApplication::focusWidget(), h.widget->editor());

    h.release(tueOfRow5);
    QVERIFY(!h.marking.isArmed());
    QVERIFY(!h.widget->isEditorVisible());
    QCOMPARE(QApplication::focusWidget(), h.widget);
    QCOMPARE(h.log, QStringList({"select 2,5", "click", "up"}));

    // The release has disarmed the marking, so this click moves the read-out to the next cell but
    // leaves it empty, and the count stays at one.
    h.click({3, 5});
    QCOMPARE(h.text({3, 5}), QString());
    QCOMPARE(countMarks(h.sheet), 1);
    QCOMPARE(h.readOut, "Column 4,Row 6");
}

void TestSheetWidget::disarmedPressShowsReadOutAndParks() {
    Harness h;
    QVERIFY(h.show());
    // Taken after the harness has named the items, so the comparison covers names as well as day
    // cells.
    const auto before = h.cells();

    h.click({1, 2});
    QCOMPARE(h.cells(), before);
    QCOMPARE(h.readOut, "Column 2,Row 3");
    QVERIFY(h.sheet.isParked());
    QCOMPARE(h.log, QStringList({"select 1,2", "click", "up"}));
}

void TestSheetWidget::samePressedCellMarksAgainAfterRearming() {
    Harness h;
    QVERIFY(h.show());
    h.marking.arm();
    h.click(tueOfRow5);
    QCOMPARE(h.text(tueOfRow5), QStringLiteral("Y"));
    // Empties the cell so that the second mark can be told from the first.
    h.sheet.setCell(tueOfRow5.col, tueOfRow5.row, "");

    h.marking.arm();
    h.log.clear();
    // The same cell must raise a select-cell event again. It can because the first click parked
    // the selection elsewhere; without that parking the cell would still be current and the press
    // would raise none.
    h.click(tueOfRow5);
    QCOMPARE(h.log, QStringList({"select 2,5", "click", "up"}));
    QCOMPARE(h.text(tueOfRow5), QStringLiteral("Y"));
    QVERIFY(!h.marking.isArmed());
}

void TestSheetWidget::pressesThatMarkNothing_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("button");

    QTest::newRow("day title") << 101 << "title row" << int(Qt::LeftButton);
    QTest::newRow("item name") << 101 << "title column" << int(Qt::LeftButton);
    QTest::newRow("right of the last column") << 101 << "right of the sheet" << int(Qt::LeftButton);
    // Ten rows end well above the bottom edge, which leaves free space to press in. With 101 rows
    // the cells run past it.
    QTest::newRow("below the last row") << 10 << "below the sheet" << int(Qt::LeftButton);
    QTest::newRow("right press on a day cell") << 101 << "day cell" << int(Qt::RightButton);
    QTest::newRow("middle press on a day cell") << 101 << "day cell" << int(Qt::MiddleButton);
}

// Presses outside the day cells, or with another button, must raise neither a select-cell event
// nor a click, yet still give the widget the focus.
void TestSheetWidget::pressesThatMarkNothing() {
    QFETCH(int, rows);
    QFETCH(QString, where);
    QFETCH(int, button);

    Harness h(rows);
    QVERIFY(h.show());
    QPoint point;
    if (where == "title row")
        point = h.centre({3, 0});
    else if (where == "title column")
        point = h.centre({0, 5});
    else if (where == "day cell")
        point = h.centre(tueOfRow5);
    else if (where == "right of the sheet")
        point = h.widget->cellRect({7, 5}).topRight() + QPoint(5, 5);
    else
        point = h.widget->cellRect({3, rows - 1}).bottomLeft() + QPoint(5, 8);
    // Makes sure the offsets added above still land inside the viewport, since otherwise the press
    // would prove nothing about the free space there.
    QVERIFY(h.viewport()->rect().contains(point));

    h.marking.arm();
    const auto before = h.cells();
    const auto mouseButton = static_cast<Qt::MouseButton>(button);
    QTest::mousePress(h.viewport(), mouseButton, {}, point);
    // Checked before the release, so it is the press alone that brings the focus and leaves it on
    // the widget, not on an editor.
    QCOMPARE(QApplication::focusWidget(), h.widget);
    QTest::mouseRelease(h.viewport(), mouseButton, {}, point);

    // Only the release, which disarms.
    QCOMPARE(h.log, QStringList({"up"}));
    QCOMPARE(h.cells(), before);
    QCOMPARE(h.readOut, "before");
    QVERIFY(!h.marking.isArmed());
    QVERIFY(h.sheet.isParked());
    QVERIFY(!h.widget->isEditorVisible());
}

void TestSheetWidget::doubleClickMarksOnce() {
    Harness h;
    QVERIFY(h.show());
    h.marking.arm();

    // Sent to the window in its own coordinates, so that Qt picks the child under the pointer for
    // each event. The first press may put the editor there, and events sent straight to the
    // viewport would pass it by.
    const QPoint point = h.viewport()->mapTo(&h.window, h.centre(tueOfRow5));
    QTest::mouseDClick(h.window.windowHandle(), Qt::LeftButton, {}, point);
    QCOMPARE(countMarks(h.sheet), 1);
    QCOMPARE(h.text(tueOfRow5), QStringLiteral("Y"));
    QVERIFY(!h.marking.isArmed());
    // The first press selects, marks and clicks, and its release disarms. The second press adds no
    // entry, only its release does, hence two "up" at the end.
    QCOMPARE(h.log, QStringList({"select 2,5", "click", "up", "up"}));
    // The double-click opens the cell's text for editing, as F2 does.
    QVERIFY(h.widget->isEditorVisible());
    QCOMPARE(h.widget->editor()->geometry(), h.widget->cellRect(tueOfRow5));
    QCOMPARE(QApplication::focusWidget(), h.widget->editor());
}

void TestSheetWidget::dragMarksOnlyThePressedCell() {
    Harness h;
    QVERIFY(h.show());
    h.marking.arm();

    // The press alone decides the cell. Moving on to {4, 6} and {5, 8} with the button down must
    // neither select nor mark there, and the release over {5, 8} still ends the press and disarms.
    h.press(tueOfRow5);
    QTest::mouseMove(h.viewport(), h.centre({4, 6}));
    QTest::mouseMove(h.viewport(), h.centre({5, 8}));
    h.release({5, 8});

    QCOMPARE(countMarks(h.sheet), 1);
    QCOMPARE(h.text(tueOfRow5), QStringLiteral("Y"));
    QCOMPARE(h.readOut, "Column 3,Row 6");
    QCOMPARE(h.log, QStringList({"select 2,5", "click", "up"}));
}

void TestSheetWidget::pressOnPartlyShownRowScrollsItIntoView() {
    Harness h;
    QVERIFY(h.show());
    // Walks down from the first item to the first row that is not wholly in view, so the test
    // needs no row height written into it.
    int row = 1;
    while (h.whollyInView({1, row}))
        ++row;
    const QRect partly = h.widget->cellRect({1, row});
    // An empty rectangle would mean that the rows fill the height exactly and none is cut off,
    // which leaves nothing to test.
    QVERIFY(!partly.isEmpty());
    // The lowest pixel line of the viewport is sure to lie on the cut-off row, whose own centre
    // may be below the edge.
    const QPoint point(partly.center().x(), h.viewport()->height() - 1);
    QCOMPARE(h.widget->topRow(), 1);

    QTest::mousePress(h.viewport(), Qt::LeftButton, {}, point);
    QCOMPARE(h.readOut, readOutText({1, row}));
    QVERIFY(h.whollyInView({1, row}));
    // Scrolls by a single row, from 1 to 2, which is just enough to show the pressed one whole.
    QCOMPARE(h.widget->topRow(), 2);
    QCOMPARE(h.widget->editor()->geometry(), h.widget->cellRect({1, row}));
    // The title row does not scroll: it stays at the top while item row 1, now scrolled out, has
    // an empty rectangle.
    QCOMPARE(h.widget->cellRect({1, 0}).top(), 0);
    QVERIFY(h.widget->cellRect({1, 1}).isEmpty());
    QTest::mouseRelease(h.viewport(), Qt::LeftButton, {}, point);
}

void TestSheetWidget::keysMoveOnlyTheCursor_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<CellPos>("reached");

    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    QTest::newRow("down") << int(Qt::Key_Down) << none << CellPos{1, 2};
    QTest::newRow("right") << int(Qt::Key_Right) << none << CellPos{2, 1};
    // Row 0 holds the titles, so the cursor goes no higher than row 1.
    QTest::newRow("up stays on the first item") << int(Qt::Key_Up) << none << CellPos{1, 1};
    QTest::newRow("end") << int(Qt::Key_End) << none << CellPos{7, 1};
    QTest::newRow("ctrl+end") << int(Qt::Key_End) << ctrl << lastCell;
    // Row -1 means that the test works out the row itself, as it depends on how many rows fit.
    QTest::newRow("page down") << int(Qt::Key_PageDown) << none << CellPos{1, -1};
}

// The parked, armed sheet: a key moves the cursor from the first item's Monday, scrolls it into
// view and tells the read-out, and raises no select-cell event, so nothing is marked.
void TestSheetWidget::keysMoveOnlyTheCursor() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(CellPos, reached);

    Harness h;
    QVERIFY(h.show());
    h.marking.arm();
    QCOMPARE(h.widget->cursorCell(), CellPos(1, 1));
    if (reached.row == -1) {
        // Counted while the sheet is still at the top. If rows 1 to n are wholly in view, Page
        // Down from row 1 must reach row 1 + n.
        int rowsInView = 0;
        while (h.whollyInView({1, 1 + rowsInView}))
            ++rowsInView;
        reached.row = 1 + rowsInView;
    }
    // Scrolls the cursor out of view first, so that the key has to bring it back. This holds for
    // Up as well, which leaves the cursor where it was.
    h.widget->verticalScrollBar()->setValue(60);
    const auto before = h.cells();
    QSignalSpy moved(h.widget, &SheetWidget::cursorMoved);

    QTest::keyClick(h.widget, static_cast<Qt::Key>(key), modifiers);
    QCOMPARE(h.widget->cursorCell(), reached);
    QVERIFY(h.whollyInView(reached));
    // The signal tells of a change of cell, so Up on the first item must not send it.
    QCOMPARE(moved.size(), reached == CellPos(1, 1) ? 0 : 1);
    QVERIFY(h.log.isEmpty());
    QCOMPARE(h.cells(), before);
    QVERIFY(h.sheet.isParked());
    QVERIFY(h.marking.isArmed());
    QVERIFY(!h.widget->isEditorVisible());
    QCOMPARE(QApplication::focusWidget(), h.widget);
}

void TestSheetWidget::spaceOrEnterPressesTheCursorCell_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("space") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
    QTest::newRow("return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad enter") << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

// As a press and release of the mouse there: the mark when armed, the read-out, the parking and
// the disarming, and no editor that a stray key could type into.
void TestSheetWidget::spaceOrEnterPressesTheCursorCell() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    Harness h;
    QVERIFY(h.show());
    // From the first cell {1, 1}, Down gives {1, 2} and Right gives {2, 2}. The keys come before
    // arming and leave the log empty.
    QTest::keyClick(h.widget, Qt::Key_Down);
    QTest::keyClick(h.widget, Qt::Key_Right);
    h.marking.arm();

    QTest::keyClick(h.widget, static_cast<Qt::Key>(key), modifiers);
    QCOMPARE(h.log, QStringList({"select 2,2", "click", "up"}));
    QCOMPARE(h.text({2, 2}), QStringLiteral("Y"));
    QCOMPARE(h.readOut, "Column 3,Row 3");
    QVERIFY(h.sheet.isParked());
    QVERIFY(!h.marking.isArmed());
    QVERIFY(!h.widget->isEditorVisible());
    QCOMPARE(QApplication::focusWidget(), h.widget);
    QCOMPARE(h.widget->cursorCell(), CellPos(2, 2));

    // Disarmed, a second press only reads out; a stray Space leaves the mark.
    QTest::keyClick(h.widget, Qt::Key_Space);
    QCOMPARE(h.text({2, 2}), QStringLiteral("Y"));
    QCOMPARE(countMarks(h.sheet), 1);
    // Three entries from the first press and three from this one.
    QCOMPARE(h.log.size(), 6);
}

void TestSheetWidget::otherKeysChangeNothing_data() {
    QTest::addColumn<int>("key");

    QTest::newRow("letter") << int(Qt::Key_A);
    QTest::newRow("Y") << int(Qt::Key_Y);
    QTest::newRow("digit") << int(Qt::Key_5);
    QTest::newRow("punctuation") << int(Qt::Key_Period);
    QTest::newRow("backspace") << int(Qt::Key_Backspace);
    QTest::newRow("delete") << int(Qt::Key_Delete);
    QTest::newRow("escape") << int(Qt::Key_Escape);
    QTest::newRow("insert") << int(Qt::Key_Insert);
}

void TestSheetWidget::otherKeysChangeNothing() {
    QFETCH(int, key);

    Harness h;
    QVERIFY(h.show());
    // Gives the cursor's cell a text, so that a Backspace or Delete that emptied it would show up
    // in the comparison.
    h.sheet.setCell(1, 1, "x");
    h.marking.arm();
    const auto before = h.cells();

    QTest::keyClick(h.widget, static_cast<Qt::Key>(key));
    QCOMPARE(h.cells(), before);
    QVERIFY(h.log.isEmpty());
    QCOMPARE(h.readOut, "before");
    QVERIFY(h.marking.isArmed());
    QVERIFY(!h.widget->isEditorVisible());
    QCOMPARE(h.widget->cursorCell(), CellPos(1, 1));
    QCOMPARE(QApplication::focusWidget(), h.widget);
}

// A mouse user sees the sheet as ever; the cursor shows once a key is used, and a press of the
// mouse hides it again.
void TestSheetWidget::cursorIsDrawnOnlyForTheKeyboard() {
    Harness h;
    QVERIFY(h.show());
    // The reference picture, taken with focus on the widget but before any key, so that focus
    // alone is shown to draw nothing extra.
    const QImage untouched = h.viewport()->grab().toImage();

    QTest::keyClick(h.widget, Qt::Key_Right);
    const QImage withCursor = h.viewport()->grab().toImage();
    const QRect cursorRect = h.widget->cellRect({2, 1});
    QVERIFY(withCursor != untouched);
    QVERIFY(withCursor.copy(cursorRect) != untouched.copy(cursorRect));
    // A cell away from the cursor must look the same, so the difference comes from the cursor and
    // not from a repaint of the whole sheet.
    const QRect elsewhere = h.widget->cellRect({4, 3});
    QCOMPARE(withCursor.copy(elsewhere), untouched.copy(elsewhere));

    // Not armed, so the click writes nothing, and the sheet is parked again after it. The whole
    // picture can therefore be compared with the untouched one.
    h.click({5, 6});
    QCOMPARE(h.viewport()->grab().toImage(), untouched);
}

void TestSheetWidget::tabLeavesTheSheet() {
    Harness h;
    QVERIFY(h.show());
    h.marking.arm();
    const auto before = h.cells();

    QTest::keyClick(h.widget, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), h.next);
    QTest::keyClick(h.next, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), h.widget);

    // From the editor too, which closes.
    QTest::keyClick(h.widget, Qt::Key_F2);
    QCOMPARE(QApplication::focusWidget(), h.widget->editor());
    // Tab in the editor must go on to the control after the sheet. Closing the editor hands the
    // focus to the sheet in other cases, so this one differs.
    QTest::keyClick(h.widget->editor(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), h.next);
    QVERIFY(!h.widget->isEditorVisible());

    QCOMPARE(h.cells(), before);
    QVERIFY(h.log.isEmpty());
    QVERIFY(h.marking.isArmed());
}

void TestSheetWidget::typingWhileHeldWritesTheCell() {
    Harness h;
    QVERIFY(h.show());
    const CellPos cell{3, 7};
    h.sheet.setCell(cell.col, cell.row, "abc");

    h.press(cell);
    QCOMPARE(h.widget->editor()->selectedText(), QStringLiteral("abc"));
    // The press selected the whole text, so typing replaces "abc" instead of adding to it. The
    // cell has the new text while the button is still down, before anything closes the editor.
    QTest::keyClicks(h.widget->editor(), QStringLiteral("Y"));
    QCOMPARE(h.text(cell), QStringLiteral("Y"));
    h.release(cell);

    QCOMPARE(h.text(cell), QStringLiteral("Y"));
    // The marking was not armed, so this mark is the typed "Y": a mark is counted by the cell's
    // text, however it got there.
    QCOMPARE(countMarks(h.sheet), 1);
    QVERIFY(!h.widget->isEditorVisible());
}

void TestSheetWidget::f2EditsTheCursorCell() {
    Harness h;
    QVERIFY(h.show());
    QTest::keyClick(h.widget, Qt::Key_Down);
    const CellPos cell{1, 2};
    h.sheet.setCell(cell.col, cell.row, "Y");
    h.marking.arm();

    QTest::keyClick(h.widget, Qt::Key_F2);
    // Fetched once and used for three openings, so the widget has to keep one editor and show or
    // hide it, not create a new one for each edit.
    QLineEdit* editor = h.widget->editor();
    QVERIFY(h.widget->isEditorVisible());
    QCOMPARE(editor->geometry(), h.widget->cellRect(cell));
    QCOMPARE(editor->selectedText(), QStringLiteral("Y"));
    QCOMPARE(QApplication::focusWidget(), editor);
    QTest::keyClicks(editor, QStringLiteral("ab"));
    QCOMPARE(h.text(cell), QStringLiteral("ab"));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!h.widget->isEditorVisible());
    QCOMPARE(QApplication::focusWidget(), h.widget);

    // Keys that edit stay in the editor; a key that moves closes it and moves the cursor.
    QTest::keyClick(h.widget, Qt::Key_F2);
    // In "ab", End puts the text cursor at 2 and Left at 1. Had either key gone to the sheet, the
    // editor would have closed.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Left);
    QCOMPARE(editor->cursorPosition(), 1);
    // The move starts from the edited cell, {1, 2}, and so ends on {1, 3}.
    QTest::keyClick(editor, Qt::Key_Down);
    QVERIFY(!h.widget->isEditorVisible());
    QCOMPARE(h.widget->cursorCell(), CellPos(1, 3));
    QCOMPARE(QApplication::focusWidget(), h.widget);
    QTest::keyClick(h.widget, Qt::Key_F2);
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(!h.widget->isEditorVisible());

    QCOMPARE(h.text(cell), QStringLiteral("ab"));
    QVERIFY(h.log.isEmpty());
    QVERIFY(h.marking.isArmed());
}

// Marks by mouse and by key and an edit typed on, taken back and made again; no step of it
// raises a select-cell event, so none marks or parks anew.
void TestSheetWidget::undoTakesBackMarksAndEditsLastFirst() {
    Harness h;
    QVERIFY(h.show());
    h.marking.arm();
    h.click(tueOfRow5); // the keyboard's cursor goes on from the pressed cell
    QTest::keyClick(h.widget, Qt::Key_Down);
    // Armed a second time because the release of the click above disarmed it. The Space then marks
    // {2, 6}.
    h.marking.arm();
    QTest::keyClick(h.widget, Qt::Key_Space);
    QTest::keyClick(h.widget, Qt::Key_Right);
    QTest::keyClick(h.widget, Qt::Key_F2);
    QTest::keyClicks(h.widget->editor(), QStringLiteral("ab"));
    QTest::keyClick(h.widget->editor(), Qt::Key_Return);
    QCOMPARE(h.text({3, 6}), QStringLiteral("ab"));
    // Two marks, as the "ab" in {3, 6} does not count as one.
    QCOMPARE(countMarks(h.sheet), 2);
    h.log.clear();
    QSignalSpy undone(h.widget, &SheetWidget::undone);
    QSignalSpy redone(h.widget, &SheetWidget::redone);
    // Scrolls the changed cells out of view, so that the first undo has to bring its cell back.
    h.widget->verticalScrollBar()->setValue(80);

    // The latest change goes first: the typed text in one step although it took two keys, then the
    // mark made by Space, then the mouse's mark.
    const CellPos expectedOrder[] = {{3, 6}, {2, 6}, tueOfRow5};
    for (const CellPos cell : expectedOrder) {
        QTest::keyClick(h.widget, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(h.text(cell), QString());
        // Takes the signal out of the spy, so that the spy is empty after the loop only if each
        // undo sent exactly one.
        QCOMPARE(undone.takeLast().at(0).value<CellPos>(), cell);
        QCOMPARE(h.widget->cursorCell(), cell);
        QVERIFY(h.whollyInView(cell));
    }
    QCOMPARE(countMarks(h.sheet), 0);
    QTest::keyClick(h.widget, Qt::Key_Z, Qt::ControlModifier); // nothing left
    QVERIFY(undone.isEmpty());

    // Redo runs the other way, oldest change first, and has two shortcuts. Each is used once,
    // which leaves the "ab" undone and the cursor on {2, 6}.
    QTest::keyClick(h.widget, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(h.text(tueOfRow5), QStringLiteral("Y"));
    QTest::keyClick(h.widget, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(h.text({2, 6}), QStringLiteral("Y"));
    QCOMPARE(redone.size(), 2);

    // From the editor, Ctrl+Z takes back the whole edit and closes it.
    QTest::keyClick(h.widget, Qt::Key_F2);
    // Replaces the selected "Y" with three keystrokes, which one Ctrl+Z takes back together.
    QTest::keyClicks(h.widget->editor(), QStringLiteral("xyz"));
    QTest::keyClick(h.widget->editor(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!h.widget->isEditorVisible());
    QCOMPARE(h.text({2, 6}), QStringLiteral("Y"));

    QVERIFY(h.log.isEmpty());
    QVERIFY(h.sheet.isParked());
    QVERIFY(!h.marking.isArmed());
}

void TestSheetWidget::pressOnVisibleEditorGoesToTheEditor() {
    Harness h;
    QVERIFY(h.show());
    QTest::keyClick(h.widget, Qt::Key_F2);
    QVERIFY(h.widget->isEditorVisible());
    h.marking.arm();
    h.log.clear();
    const auto before = h.cells();

    // Goes through the window because the editor covers the cell: Qt then delivers the click to
    // the editor, whereas one sent to the viewport would not reach it.
    const QPoint onEditor = h.viewport()->mapTo(&h.window, h.centre(h.widget->cursorCell()));
    QTest::mouseClick(h.window.windowHandle(), Qt::LeftButton, {}, onEditor);
    QVERIFY(h.log.isEmpty());
    QVERIFY(h.marking.isArmed());
    QCOMPARE(h.cells(), before);
    QVERIFY(h.widget->isEditorVisible());
    QCOMPARE(QApplication::focusWidget(), h.widget->editor());
}

void TestSheetWidget::rowCountChangeUnparksOntoLastCell() {
    Harness h;
    QVERIFY(h.show());
    // Shrinks to 100 rows and parks there, so that the growth below starts from a parked sheet.
    // The log is cleared afterwards to leave only the events of that growth.
    h.sheet.setRowCount(100);
    parkSelection(h.sheet, healthyFood);
    const int rangeBefore = h.widget->verticalScrollBar()->maximum();
    h.log.clear();

    h.sheet.setRowCount(101);
    QCOMPARE(h.log, QStringList({"select 7,100"}));
    QCOMPARE(h.sheet.current(), lastCell);
    // The vertical scroll bar counts in rows, so one more row adds one to its maximum.
    QCOMPARE(h.widget->verticalScrollBar()->maximum(), rangeBefore + 1);
    h.sheet.setCell(0, 100, "Item 100"); // the new row names an item too

    h.widget->verticalScrollBar()->setValue(h.widget->verticalScrollBar()->maximum());
    h.marking.arm();
    h.log.clear();
    // The last cell is already current after the growth, so the press raises no select-cell event
    // and makes no mark even though armed. It still shows the read-out, parks and disarms.
    h.click(lastCell);
    QCOMPARE(h.log, QStringList({"click", "up"}));
    QCOMPARE(h.text(lastCell), QString());
    QCOMPARE(h.readOut, "Column 8,Row 101");
    QVERIFY(h.sheet.isParked());
    QVERIFY(!h.marking.isArmed());

    h.marking.arm();
    // Now the sheet is parked, so the same press does change the current cell and the mark is
    // made.
    h.click(lastCell);
    QCOMPARE(h.text(lastCell), QStringLiteral("Y"));
}

void TestSheetWidget::editorGoesWhenItsCellLeavesTheSheet() {
    Harness h;
    QVERIFY(h.show());
    QTest::keyClick(h.widget, Qt::Key_End);
    QTest::keyClick(h.widget, Qt::Key_F2);
    QVERIFY(h.widget->isEditorVisible());

    // End put the cursor in column 7. Seven columns are numbered 0 to 6, so the edited cell is
    // gone and the editor has to close and give the focus back.
    h.sheet.setColCount(7);
    QVERIFY(!h.widget->isEditorVisible());
    QCOMPARE(QApplication::focusWidget(), h.widget);
}

void TestSheetWidget::wheelScrollsWithoutMoving() {
    Harness h;
    QVERIFY(h.show());
    // Starts at the bottom, so there is room to scroll up, with the editor open on the last row.
    QTest::keyClick(h.widget, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(h.widget, Qt::Key_F2);
    QVERIFY(h.widget->isEditorVisible());
    h.marking.arm();
    h.log.clear();
    const int topBefore = h.widget->topRow();

    const QPointF at = h.centre({3, 90});
    // An angle of 120 is one notch of a common wheel, and a positive value scrolls towards the
    // top.
    QWheelEvent wheel(at, h.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(h.viewport(), &wheel);

    QVERIFY(h.widget->topRow() < topBefore);
    QVERIFY(h.log.isEmpty());
    QVERIFY(h.sheet.isParked());
    QVERIFY(h.marking.isArmed());
    QCOMPARE(countMarks(h.sheet), 0);
    // The cell moves away under the editor, so the editor closes rather than staying over another
    // cell.
    QVERIFY(!h.widget->isEditorVisible());
    QCOMPARE(QApplication::focusWidget(), h.widget);
}

void TestSheetWidget::scrollBarsOnlyWhereCellsDoNotFit_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("dayColWidth");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("horizontal");

    // Before grid lines, the columns take 300 + 7 * 70 = 790 of the 839 pixels. With days of 100
    // they take 1000, which calls for the horizontal bar.
    QTest::newRow("the window's sheet") << 101 << 70 << true << false;
    QTest::newRow("everything fits") << 10 << 70 << false << false;
    QTest::newRow("too wide and too long") << 101 << 100 << true << true;
}

void TestSheetWidget::scrollBarsOnlyWhereCellsDoNotFit() {
    QFETCH(int, rows);
    QFETCH(int, dayColWidth);
    QFETCH(bool, vertical);
    QFETCH(bool, horizontal);

    Harness h(rows);
    for (int col = 1; col < h.sheet.colCount(); ++col)
        h.widget->setColWidth(col, dayColWidth);
    QVERIFY(h.show());
    QCOMPARE(h.widget->verticalScrollBar()->isVisible(), vertical);
    QCOMPARE(h.widget->horizontalScrollBar()->isVisible(), horizontal);
}

void TestSheetWidget::highlightsOnlyWhenNotParked() {
    Harness h;
    QVERIFY(h.show());
    const CellPos inside{3, 4};
    const CellPos current{4, 5};
    // Grabs the viewport anew on each call, so that it sees the latest state. The offset counts
    // from the cell's top left corner.
    auto pixel = [&](CellPos cell, QPoint offset) {
        const QImage image = h.viewport()->grab().toImage();
        return QColor(image.pixel(h.widget->cellRect(cell).topLeft() + offset));
    };
    // Looks along the second pixel line of the cell for any colour but the plain one. That only
    // works for empty cells without a highlight, where nothing but a focus mark can be drawn.
    auto focusMarked = [&](CellPos cell) {
        const QImage image = h.viewport()->grab().toImage();
        const QRect rect = h.widget->cellRect(cell);
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (QColor(image.pixel(x, rect.top() + 1)) != lightColour)
                return true;
        return false;
    };
    const QPoint awayFromText(5, 5);

    QCOMPARE(pixel({3, 0}, awayFromText), titleColour);
    QCOMPARE(pixel({0, 4}, awayFromText), titleColour);
    // An offset of the full column width is the first pixel to the right of the cell, which
    // belongs to the grid line.
    QCOMPARE(pixel(inside, QPoint(h.widget->colWidth(3), 5)), h.widget->lineColor());
    QCOMPARE(pixel(inside, awayFromText), lightColour);
    QVERIFY(!focusMarked(current));

    // Selects the block from {2, 3} to {4, 5}, with {3, 4} in the middle of it. The current cell
    // keeps the plain colour and shows a focus mark instead.
    h.sheet.setSelection({2, 3}, current);
    QCOMPARE(pixel(inside, awayFromText), h.widget->palette().color(QPalette::Highlight));
    QCOMPARE(pixel(current, awayFromText), lightColour);
    QVERIFY(focusMarked(current));
    QCOMPARE(pixel({0, 4}, awayFromText), titleColour);

    // The click parks the sheet, which has to remove both the highlight and the focus mark.
    h.click(inside);
    QVERIFY(h.sheet.isParked());
    QCOMPARE(pixel(inside, awayFromText), lightColour);
    QVERIFY(!focusMarked(current));
    QVERIFY(!focusMarked(inside));
}

// Supplies a main with a QApplication, which widgets need. The include after it brings in the moc
// output, as the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestSheetWidget)
#include "tst_sheet_widget.moc"
