#include "record/sheet.h"
#include "record/sheet_rules.h"
#include "ui/controls/color_button.h"
#include "ui/help/adjustor.h"
#include "ui/help/scrolling_credits.h"
#include "ui/line_editor/line_editor.h"
#include "ui/sheet/sheet_widget.h"
#include "window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

using namespace vimtally;
using namespace vimtally::testing;

namespace {

// Counts every mouse event the application sees, so a test can show it used none.
class MouseWatch : public QObject {
public:
    MouseWatch() { qApp->installEventFilter(this); }
    ~MouseWatch() override { qApp->removeEventFilter(this); }
    int events = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            ++events;
            break;
        default:
            break;
        }
        return false;
    }
};

void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        qFatal("No control has the keyboard");
    QTest::keyClick(focused, key, modifiers);
}

// Tab (or Shift+Tab) from control to control until the keyboard reaches a control; false when
// it goes round the window without reaching it.
bool tabTo(const QWidget* target, bool backwards = false) {
    for (int step = 0; step < 60 && QApplication::focusWidget() != target; ++step)
        key(backwards ? Qt::Key_Backtab : Qt::Key_Tab,
            backwards ? Qt::ShiftModifier : Qt::NoModifier);
    return QApplication::focusWidget() == target;
}

bool inside(const QWidget* widget) {
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == widget || widget->isAncestorOf(focused));
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void weekByKeyboardAlone();
    void tabLeavesEverySheet_data();
    void tabLeavesEverySheet();
    void ctrlZTakesBackAMarkFromTheFile();
    void helpTextByKeyboardAfterTheSpeed();
};

// Each sheet marked, the week calculated and its marks deleted, with keys only.
void KeyboardTest::weekByKeyboardAlone() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start(QDate(2026, 12, 20)); // a Sunday
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    MouseWatch mouse;
    auto* pages = control<QTabWidget>(window, "Tabber");
    pages->setFocus(Qt::TabFocusReason);

    for (int page = 1; page <= 3; ++page) {
        const SheetNames& names = sheetNames[page - 1];
        key(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->currentIndex(), page);
        auto* grid = control<SheetWidget>(window, names.sheet);
        auto* armButton = control<ColorButton>(window, names.armButton);
        QVERIFY(tabTo(armButton));
        key(Qt::Key_Space);
        QVERIFY(armButton->isChecked());
        QVERIFY(tabTo(grid, true));
        // The second item's Tuesday.
        key(Qt::Key_Down);
        key(Qt::Key_Right);
        QCOMPARE(control<QLabel>(window, names.readOut)->text(), QStringLiteral("Column 3,Row 3"));
        QCOMPARE(countMarks(grid->sheet()), 0);
        key(Qt::Key_Return);
        QCOMPARE(grid->sheet().cell(2, 2), std::string("Y"));
        QCOMPARE(countMarks(grid->sheet()), 1);
        QVERIFY(!armButton->isChecked());
    }

    key(Qt::Key_Tab, Qt::ControlModifier);
    key(Qt::Key_Tab, Qt::ControlModifier);
    key(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pages->currentIndex(), 0);
    // The accelerator clicks as a button does, once it has shown itself pressed.
    key(Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(control<OutlinedLabel>(window, "Gcap")->text(), QStringLiteral("000060"));
    // The keyboard moves on from Calculate, gone off, to Delete, come on.
    auto* erase = control<ColorButton>(window, "erase1");
    QCOMPARE(QApplication::focusWidget(), erase);
    key(Qt::Key_Space);
    for (const SheetNames& names : sheetNames)
        QCOMPARE(countMarks(control<SheetWidget>(window, names.sheet)->sheet()), 0);
    QCOMPARE(mouse.events, 0);

    fixture.stop();
    QCOMPARE(fixture.readFile("cfig.vtz"), QByteArray("000100\r\n000150\r\n000060\r\n"));
    for (const char* file : {"hfood.txt", "indsave.txt", "EXEsave.txt"})
        QVERIFY2(!fixture.readFile(file).contains(",Y"), file);
}

void KeyboardTest::tabLeavesEverySheet_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("backwards");
    for (int page = 1; page <= 3; ++page) {
        QTest::addRow("%s, Tab", sheetNames[page - 1].sheet) << page << false;
        QTest::addRow("%s, Shift+Tab", sheetNames[page - 1].sheet) << page << true;
    }
}

// Out of the sheet, as from any control, and armed or not, nothing is marked on the way.
void KeyboardTest::tabLeavesEverySheet() {
    QFETCH(int, page);
    QFETCH(bool, backwards);
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    control<QTabWidget>(window, "Tabber")->setCurrentIndex(page);
    auto* grid = control<SheetWidget>(window, sheetNames[page - 1].sheet);
    auto* armButton = control<ColorButton>(window, sheetNames[page - 1].armButton);
    grid->setFocus(Qt::TabFocusReason);
    armButton->click();

    key(backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY(!inside(grid));
    if (!backwards)
        QCOMPARE(QApplication::focusWidget(), armButton);
    QVERIFY(tabTo(grid, !backwards));
    QCOMPARE(countMarks(grid->sheet()), 0);
    QVERIFY(armButton->isChecked());
}

namespace {

// The day cells holding the mark in a sheet file, as "column,row" counted from 0.
QStringList marksInFile(const QByteArray& file) {
    QStringList marks;
    const QList<QByteArray> lines = file.split('\n');
    for (int line = 3; line < lines.size(); ++line) {
        const QList<QByteArray> cells = lines[line].trimmed().split(',');
        for (int col = 1; col < cells.size(); ++col)
            if (cells[col] == "Y")
                marks << QStringLiteral("%1,%2").arg(col).arg(line - 2);
    }
    return marks;
}

} // namespace

void KeyboardTest::ctrlZTakesBackAMarkFromTheFile() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    control<QTabWidget>(window, "Tabber")->setCurrentIndex(1);
    auto* grid = control<SheetWidget>(window, "Health");
    auto* armButton = control<ColorButton>(window, "Hbutton");
    grid->setFocus(Qt::TabFocusReason);
    armButton->click();
    key(Qt::Key_Space);
    armButton->click();
    key(Qt::Key_Down);
    key(Qt::Key_Space);
    QCOMPARE(countMarks(grid->sheet()), 2);

    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(grid->sheet().cell(1, 2), std::string(" ")); // as the file held it
    QCOMPARE(control<QLabel>(window, "locate")->text(), QStringLiteral("Column 2,Row 3"));
    fixture.stop();
    QCOMPARE(marksInFile(fixture.readFile("hfood.txt")), QStringList{"1,1"});
}

// Ctrl+Tab onto the Help page puts the keyboard on the speed, as ever; the speed keeps Tab for
// itself, so the text is reached with Shift+Tab from the tabs, and Space pauses it.
void KeyboardTest::helpTextByKeyboardAfterTheSpeed() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* pages = control<QTabWidget>(window, "Tabber");
    pages->setCurrentIndex(4);
    control<LineEditor>(window, "Memindulge")->setFocus(Qt::TabFocusReason);

    key(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pages->currentIndex(), 5);
    QVERIFY(inside(control<Adjustor>(window, "twist")));
    auto* helpText = control<ScrollingCredits>(window, "helper");
    pages->tabBar()->setFocus(Qt::TabFocusReason);
    QVERIFY(tabTo(helpText, true));
    QVERIFY(!helpText->isPaused());
    key(Qt::Key_Space);
    QVERIFY(helpText->isPaused());
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
