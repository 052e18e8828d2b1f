#include "record/sheet.h"
#include "record/sheet_rules.h"
#include "ui/controls/color_button.h"
#include "ui/controls/outlined_label.h"
#include "ui/help/adjustor.h"
#include "ui/line_editor/line_editor.h"
#include "ui/sheet/sheet_widget.h"
#include "ui/weekly_totals_model.h"
#include "window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>

using namespace vimtally;
using namespace vimtally::testing;

namespace {

void pressCell(SheetWidget* grid, CellPos cell, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint at = grid->cellRect(cell).center();
    QTest::mousePress(grid->viewport(), button, {}, at);
    QTest::mouseRelease(grid->viewport(), button, {}, at);
}

// Whether a sheet is armed, found as a user finds it: a press on one of its blank cells near the
// top, scrolled into view on its page, marks it or not. The press disarms the sheet.
bool pressMarks(QWidget& window, int page, const char* sheetName, CellPos blankCell) {
    control<QTabWidget>(window, "Tabber")->setCurrentIndex(page);
    SheetWidget* grid = control<SheetWidget>(window, sheetName);
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->minimum());
    if (grid->sheet().cell(blankCell.col, blankCell.row) == "Y")
        qFatal("The cell pressed to find the arming is marked already");
    pressCell(grid, blankCell);
    return grid->sheet().cell(blankCell.col, blankCell.row) == "Y";
}

} // namespace

class MarkingTest : public QObject {
    Q_OBJECT

private slots:
    void oneArmingGivesOneMark();
    void armingBelongsToItsSheetAndSurvivesPageChanges_data();
    void armingBelongsToItsSheetAndSurvivesPageChanges();
    void armButtonLeavesTheKeyboardWithTheSheet();
    void ctrlTabTurnsThePageFromAnyControl_data();
    void ctrlTabTurnsThePageFromAnyControl();
    void altNeverMarks();
};

void MarkingTest::oneArmingGivesOneMark() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    control<QTabWidget>(window, "Tabber")->setCurrentIndex(1);
    SheetWidget* grid = control<SheetWidget>(window, "Health");
    ColorButton* armButton = control<ColorButton>(window, "Hbutton");
    QLabel* readOut = control<QLabel>(window, "locate");

    for (int press = 0; press < 3; ++press)
        QTest::mouseClick(armButton, Qt::LeftButton);
    pressCell(grid, {2, 3});
    QCOMPARE(grid->sheet().cell(2, 3), std::string("Y"));
    QCOMPARE(readOut->text(), QStringLiteral("Column 3,Row 4"));
    QVERIFY(grid->sheet().isParked());

    pressCell(grid, {3, 3});
    QCOMPARE(grid->sheet().cell(3, 3), std::string(" ")); // as read from the file
    QCOMPARE(readOut->text(), QStringLiteral("Column 4,Row 4"));

    // A row that names no item takes no mark, though it is read out and disarms as any other.
    QTest::mouseClick(armButton, Qt::LeftButton);
    pressCell(grid, {2, 5});
    QCOMPARE(grid->sheet().cell(2, 5), std::string(" "));
    QCOMPARE(readOut->text(), QStringLiteral("Column 3,Row 6"));
    QVERIFY(!pressMarks(window, 1, "Health", {2, 1}));
}

// Each sheet has its own arm flag: arming one and pressing any sheet marks only when it is the
// same sheet, and an armed sheet stays armed while the user visits the others.
void MarkingTest::armingBelongsToItsSheetAndSurvivesPageChanges_data() {
    QTest::addColumn<int>("armed");
    QTest::addColumn<int>("pressed");
    const char* names[] = {"Healthy Food", "Indulgences", "Exercises"};
    for (int armed = 0; armed < 3; ++armed)
        for (int pressed = 0; pressed < 3; ++pressed)
            QTest::addRow("%s armed, %s pressed", names[armed], names[pressed]) << armed << pressed;
}

void MarkingTest::armingBelongsToItsSheetAndSurvivesPageChanges() {
    QFETCH(int, armed);
    QFETCH(int, pressed);
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    auto* pages = control<QTabWidget>(window, "Tabber");
    pages->setCurrentIndex(armed + 1);
    QTest::mouseClick(control<ColorButton>(window, sheetNames[armed].armButton), Qt::LeftButton);

    pages->setCurrentIndex(pressed + 1);
    auto* grid = control<SheetWidget>(window, sheetNames[pressed].sheet);
    pressCell(grid, {1, 1});
    QCOMPARE(grid->sheet().cell(1, 1), std::string(armed == pressed ? "Y" : " "));
    QCOMPARE(control<QLabel>(window, sheetNames[pressed].readOut)->text(),
             QStringLiteral("Column 2,Row 2"));

    // Back on each sheet's page, the next press marks there only on the sheet still armed.
    for (int sheet = 0; sheet < 3; ++sheet)
        QCOMPARE(pressMarks(window, sheet + 1, sheetNames[sheet].sheet, {2, 2}),
                 sheet == armed && armed != pressed);
}

void MarkingTest::armButtonLeavesTheKeyboardWithTheSheet() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    window.activateWindow();
    control<QTabWidget>(window, "Tabber")->setCurrentIndex(1);
    SheetWidget* grid = control<SheetWidget>(window, "Health");
    grid->setFocus();
    QTest::mouseClick(control<ColorButton>(window, "Hbutton"), Qt::LeftButton);
    QVERIFY(grid->hasFocus());

    // The Down arrow moves the keyboard's cursor to the second item and reads it out; it marks
    // nothing and the sheet stays armed until Space presses the cell.
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(control<QLabel>(window, "locate")->text(), QStringLiteral("Column 2,Row 3"));
    QCOMPARE(countMarks(grid->sheet()), 0);
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(grid->sheet().cell(1, 2), std::string("Y"));
    QVERIFY(!pressMarks(window, 1, "Health", {1, 1}));
}

namespace {

enum class FocusedControl { Sheet, SheetEditor, ItemList, SpeedBox };

std::vector<std::string> allCells(const QWidget& window) {
    std::vector<std::string> cells;
    for (const char* name : {"Health", "indulge", "exergrid"}) {
        const Sheet& sheet = control<SheetWidget>(window, name)->sheet();
        for (int row = 0; row < sheet.rowCount(); ++row)
            for (int col = 0; col < sheet.colCount(); ++col)
                cells.push_back(sheet.cell(col, row));
    }
    return cells;
}

} // namespace

// Ctrl+Tab and Ctrl+Shift+Tab turn the page wherever the focus is inside the pages; a sheet
// never takes them for its own Tab, which would move and, armed, mark.
void MarkingTest::ctrlTabTurnsThePageFromAnyControl_data() {
    QTest::addColumn<FocusedControl>("from");
    QTest::addColumn<bool>("backwards");
    const std::pair<const char*, FocusedControl> controls[] = {
        {"sheet", FocusedControl::Sheet},
        {"sheet's editor", FocusedControl::SheetEditor},
        {"item list", FocusedControl::ItemList},
        {"speed box", FocusedControl::SpeedBox}};
    for (const auto& [name, focused] : controls) {
        QTest::addRow("%s, Ctrl+Tab", name) << focused << false;
        QTest::addRow("%s, Ctrl+Shift+Tab", name) << focused << true;
    }
}

void MarkingTest::ctrlTabTurnsThePageFromAnyControl() {
    QFETCH(FocusedControl, from);
    QFETCH(bool, backwards);
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    SheetWidget* grid = control<SheetWidget>(window, "Health");
    ColorButton* armButton = control<ColorButton>(window, "Hbutton");
    int startPage = 1;
    switch (from) {
    case FocusedControl::Sheet:
        control<QTabWidget>(window, "Tabber")->setCurrentIndex(startPage);
        grid->setFocus();
        QTest::mouseClick(armButton, Qt::LeftButton);
        break;
    case FocusedControl::SheetEditor:
        control<QTabWidget>(window, "Tabber")->setCurrentIndex(startPage);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2); // opens the editor, marks nothing
        QTest::mouseClick(armButton, Qt::LeftButton);
        QVERIFY(grid->isEditorVisible());
        break;
    case FocusedControl::ItemList:
        startPage = 4;
        control<QTabWidget>(window, "Tabber")->setCurrentIndex(startPage);
        control<LineEditor>(window, "Memindulge")->setFocus();
        break;
    case FocusedControl::SpeedBox:
        startPage = 5;
        control<QTabWidget>(window, "Tabber")->setCurrentIndex(startPage);
        QTest::mouseClick(control<Adjustor>(window, "twist")->coarseUpButton(), Qt::LeftButton);
        break;
    }
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    QVERIFY(control<QTabWidget>(window, "Tabber")->isAncestorOf(focused));
    const std::vector<std::string> before = allCells(window);
    const bool armed = from == FocusedControl::Sheet || from == FocusedControl::SheetEditor;
    const int wanted = (startPage + (backwards ? 5 : 1)) % 6;

    if (backwards)
        QTest::keyClick(focused, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    else
        QTest::keyClick(focused, Qt::Key_Tab, Qt::ControlModifier);

    QCOMPARE(control<QTabWidget>(window, "Tabber")->currentIndex(), wanted);
    QCOMPARE(window.windowTitle(),
             QStringLiteral("Vimtally <%1>")
                 .arg(wanted == 0 ? QStringLiteral("Main Screen")
                                  : control<QTabWidget>(window, "Tabber")->tabText(wanted)));
    QVERIFY(allCells(window) == before);
    QCOMPARE(pressMarks(window, 1, "Health", {4, 3}), armed);
}

// Alt starts an accelerator: from an armed sheet on a Sunday, Alt+C calculates the marks made
// and puts no mark of its own anywhere, alone or with its letter.
void MarkingTest::altNeverMarks() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start(QDate(2026, 12, 20)); // a Sunday
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    control<QTabWidget>(window, "Tabber")->setCurrentIndex(1);
    SheetWidget* grid = control<SheetWidget>(window, "Health");
    QTest::mouseClick(control<ColorButton>(window, "Hbutton"), Qt::LeftButton);
    pressCell(grid, {1, 1}); // one mark: 30 points
    grid->setFocus();
    QTest::mouseClick(control<ColorButton>(window, "Hbutton"), Qt::LeftButton);
    const std::vector<std::string> marked = allCells(window);

    QTest::keyClick(grid, Qt::Key_Alt);
    QTest::keyClick(grid, Qt::Key_D, Qt::AltModifier); // no control answers to Alt+D
    QVERIFY(allCells(window) == marked);
    QTest::keyClick(grid, Qt::Key_C, Qt::AltModifier);

    QCOMPARE(control<OutlinedLabel>(window, "Gcap")->text(), QStringLiteral("000030"));
    QCOMPARE(weeklyTotalsShown(window).back(), QStringLiteral("000030"));
    QVERIFY(allCells(window) == marked);
    QVERIFY(pressMarks(window, 1, "Health", {3, 3})); // still armed
}

QTEST_MAIN(MarkingTest)
#include "tst_marking.moc"
