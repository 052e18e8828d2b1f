#include "record/sheet.h"
#include "ui/controls/color_button.h"
#include "ui/controls/outlined_label.h"
#include "ui/help/adjustor.h"
#include "ui/line_editor.h"
#include "ui/sheet/sheet_widget.h"
#include "window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace vimtally;
using vimtally::testing::WindowFixture;

namespace {

void pressCell(SheetWidget* grid, CellPos cell, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint at = grid->cellRect(cell).center();
    QTest::mousePress(grid->viewport(), button, {}, at);
    QTest::mouseRelease(grid->viewport(), button, {}, at);
}

} // namespace

class MarkingTest : public QObject {
    Q_OBJECT

private slots:
    void oneArmingGivesOneMark();
    void armingBelongsToItsSheetAndSurvivesPageChanges();
    void armButtonLeavesTheKeyboardWithTheSheet();
    void ctrlTabTurnsThePageFromAnyControl_data();
    void ctrlTabTurnsThePageFromAnyControl();
    void altNeverMarks();
};

void MarkingTest::oneArmingGivesOneMark() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    TForm1& window = fixture.start();
    window.tabber()->setCurrentIndex(1);
    const SheetPage& page = window.healthPage();

    for (int press = 0; press < 3; ++press)
        QTest::mouseClick(page.armButton, Qt::LeftButton);
    QVERIFY(window.fields().healthArmed);
    pressCell(page.grid, {2, 5});
    QCOMPARE(page.grid->sheet().cell(2, 5), std::string("Y"));
    QCOMPARE(page.readOut->text(), QStringLiteral("Column 3,Row 6"));
    QVERIFY(!window.fields().healthArmed);
    QVERIFY(page.grid->sheet().isParked());

    pressCell(page.grid, {3, 5});
    QCOMPARE(page.grid->sheet().cell(3, 5), std::string(" ")); // as read from the file
    QCOMPARE(page.readOut->text(), QStringLiteral("Column 4,Row 6"));
}

void MarkingTest::armingBelongsToItsSheetAndSurvivesPageChanges() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    TForm1& window = fixture.start();
    window.tabber()->setCurrentIndex(1);
    QTest::mouseClick(window.healthPage().armButton, Qt::LeftButton);

    window.tabber()->setCurrentIndex(2);
    pressCell(window.indulgePage().grid, {1, 1});
    QCOMPARE(window.indulgePage().grid->sheet().cell(1, 1), std::string(" "));
    QCOMPARE(window.indulgePage().readOut->text(), QStringLiteral("Column 2,Row 2"));
    QVERIFY(window.fields().healthArmed);

    window.tabber()->setCurrentIndex(1);
    pressCell(window.healthPage().grid, {1, 1});
    QCOMPARE(window.healthPage().grid->sheet().cell(1, 1), std::string("Y"));
    QVERIFY(window.healthPage().readOut->text() == QStringLiteral("Column 2,Row 2"));
}

void MarkingTest::armButtonLeavesTheKeyboardWithTheSheet() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    TForm1& window = fixture.start();
    window.activateWindow();
    window.tabber()->setCurrentIndex(1);
    SheetWidget* grid = window.healthPage().grid;
    grid->setFocus();
    QTest::mouseClick(window.healthPage().armButton, Qt::LeftButton);
    QVERIFY(grid->hasFocus());

    // The Down arrow from the parked corner reaches the last day of the last row and marks it;
    // no release follows, so the sheet stays armed.
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(grid->sheet().cell(7, 100), std::string("Y"));
    QCOMPARE(window.healthPage().readOut->text(), QStringLiteral("Column 8,Row 101"));
    QVERIFY(window.fields().healthArmed);
}

namespace {

enum class FocusedControl { Sheet, SheetEditor, ItemList, SpeedBox };

std::vector<std::string> allCells(const TForm1& window) {
    std::vector<std::string> cells;
    for (const SheetPage* page :
         {&window.healthPage(), &window.indulgePage(), &window.exercisePage()}) {
        const Sheet& sheet = page->grid->sheet();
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
    QTest::addColumn<FocusedControl>("control");
    QTest::addColumn<bool>("backwards");
    const std::pair<const char*, FocusedControl> controls[] = {
        {"sheet", FocusedControl::Sheet},
        {"sheet's editor", FocusedControl::SheetEditor},
        {"item list", FocusedControl::ItemList},
        {"speed box", FocusedControl::SpeedBox}};
    for (const auto& [name, control] : controls) {
        QTest::addRow("%s, Ctrl+Tab", name) << control << false;
        QTest::addRow("%s, Ctrl+Shift+Tab", name) << control << true;
    }
}

void MarkingTest::ctrlTabTurnsThePageFromAnyControl() {
    QFETCH(FocusedControl, control);
    QFETCH(bool, backwards);
    WindowFixture fixture;
    fixture.writeStandardFiles();
    TForm1& window = fixture.start();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    const SheetPage& page = window.healthPage();
    int startPage = 1;
    switch (control) {
    case FocusedControl::Sheet:
        window.tabber()->setCurrentIndex(startPage);
        page.grid->setFocus();
        QTest::mouseClick(page.armButton, Qt::LeftButton);
        break;
    case FocusedControl::SheetEditor:
        window.tabber()->setCurrentIndex(startPage);
        page.grid->setFocus();
        QTest::keyClick(page.grid, Qt::Key_Down); // disarmed: opens the editor, marks nothing
        QTest::mouseClick(page.armButton, Qt::LeftButton);
        QVERIFY(page.grid->isEditorVisible());
        break;
    case FocusedControl::ItemList:
        startPage = 4;
        window.tabber()->setCurrentIndex(startPage);
        window.configurePage().Memindulge->setFocus();
        break;
    case FocusedControl::SpeedBox:
        startPage = 5;
        window.tabber()->setCurrentIndex(startPage);
        QTest::mouseClick(window.helpPage().twist->coarseUpButton(), Qt::LeftButton);
        break;
    }
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    QVERIFY(window.tabber()->isAncestorOf(focused));
    const std::vector<std::string> before = allCells(window);
    const bool armed = window.fields().healthArmed;
    const int wanted = (startPage + (backwards ? 5 : 1)) % 6;

    if (backwards)
        QTest::keyClick(focused, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    else
        QTest::keyClick(focused, Qt::Key_Tab, Qt::ControlModifier);

    QCOMPARE(window.tabber()->currentIndex(), wanted);
    QCOMPARE(window.windowTitle(), QStringLiteral("Vimtally <%1>")
                                       .arg(wanted == 0 ? QStringLiteral("Main Screen")
                                                        : window.tabber()->tabText(wanted)));
    QVERIFY(allCells(window) == before);
    QCOMPARE(window.fields().healthArmed, armed);
}

// Alt starts an accelerator: from an armed sheet on a Sunday, Alt+C calculates the marks made
// and puts no mark of its own anywhere, alone or with its letter.
void MarkingTest::altNeverMarks() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    TForm1& window = fixture.start(QDate(2026, 12, 20)); // a Sunday
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.tabber()->setCurrentIndex(1);
    SheetWidget* grid = window.healthPage().grid;
    QTest::mouseClick(window.healthPage().armButton, Qt::LeftButton);
    pressCell(grid, {1, 1}); // one mark: 30 points
    grid->setFocus();
    QTest::mouseClick(window.healthPage().armButton, Qt::LeftButton);
    QVERIFY(window.fields().healthArmed);
    const std::vector<std::string> marked = allCells(window);

    QTest::keyClick(grid, Qt::Key_Alt);
    QTest::keyClick(grid, Qt::Key_D, Qt::AltModifier); // no control answers to Alt+D
    QVERIFY(allCells(window) == marked);
    QTest::keyClick(grid, Qt::Key_C, Qt::AltModifier);

    QCOMPARE(window.mainPage().Gcap->text(), QStringLiteral("000030"));
    QCOMPARE(window.weeklyTotals().back(), std::string("000030"));
    QVERIFY(allCells(window) == marked);
}

QTEST_MAIN(MarkingTest)
#include "tst_marking.moc"
