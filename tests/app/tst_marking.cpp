#include "record/sheet.h"
#include "ui/controls/color_button.h"
#include "ui/sheet/sheet_widget.h"
#include "window_fixture.h"

#include <QLabel>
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

QTEST_MAIN(MarkingTest)
#include "tst_marking.moc"
