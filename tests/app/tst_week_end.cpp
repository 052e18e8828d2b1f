/*
 * Drives the main window through the end of a week: Calculate scores the marks in the three sheets
 * and adds a score above zero to the weekly totals list and the running total, and Delete empties
 * the marks. Tests put marks straight into the sheets, operate buttons, keys and menu actions, and
 * compare labels, list and saved files. Unless a test writes its own files, the list starts with
 * 000100 and 000150 and the running total with 400. Calculate has to be enabled first, by a Sunday
 * or by a double-click on the day name.
 */
#include "record/sheet.h"
#include "record/sheet_rules.h"
#include "record/weekly_totals.h"
#include "ui/controls/color_button.h"
#include "ui/controls/outlined_label.h"
#include "ui/sheet/sheet_widget.h"
#include "ui/status/clickable_label.h"
#include "ui/weekly_totals_model.h"
#include "window_fixture.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QTabWidget>

using namespace vimtally;
using namespace vimtally::testing;

namespace {

using Cells = QList<QPair<QPoint, QByteArray>>; // (column, row) and the text put there

// The reference goes to the window's own sheet, so the next Calculate scores what is written
// through it. It must not be used after the fixture's stop(), which destroys the window.
Sheet& sheetOf(const MainWindow& window, const char* name) {
    return control<SheetWidget>(window, name)->sheet();
}

// The point's x is the column and its y the row, with titles in column 0 and row 0, so {7, 100} is
// the last day cell.
void put(Sheet& sheet, const Cells& cells) {
    for (const auto& [at, text] : cells)
        sheet.setCell(at.x(), at.y(), text.toStdString());
}

QStringList entries(const MainWindow& window) {
    return weeklyTotalsShown(window);
}

// A mouse event respects the button's enabled state, so a click on a disabled button can be shown
// to do nothing; calling its slot directly would not prove that.
void click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void selectEntry(const MainWindow& window, int row) {
    QListView* keeper = control<QListView>(window, "keeper");
    keeper->selectionModel()->select(keeper->model()->index(row, 0),
                                     QItemSelectionModel::ClearAndSelect);
}

} // namespace

class WeekEndTest : public QObject {
    Q_OBJECT

private slots:
    void calculateScoresTheWeek_data();
    void calculateScoresTheWeek();
    void buttonsFollowTheirStateMachine();
    void deleteKeyRemovesTheSelectedWeek_data();
    void deleteKeyRemovesTheSelectedWeek();
    void clearAsksAndCanBeTakenBack();
    void aWeekIsCountedOnce();
    void aWeekNotKeptIsTold();
    void sundayBeginsWhileOpen();
    void altCCalculatesFromAnyPage();
    void calculateBringsTheLastWeekIntoView_data();
    void calculateBringsTheLastWeekIntoView();
    void aWholeWeekIsWrittenAtExit();
    void fullListEndsCalculateBeforeTheWeekIsAdded();
};

void WeekEndTest::calculateScoresTheWeek_data() {
    QTest::addColumn<Cells>("health");
    QTest::addColumn<Cells>("indulge");
    QTest::addColumn<Cells>("exercise");
    QTest::addColumn<QString>("shown");
    // True in the rows whose score is above zero; a score of zero or less is shown but joins
    // neither the list nor the running total.
    QTest::addColumn<bool>("added");

    const Cells none;
    QTest::newRow("no marks") << none << none << none << "000000" << false;
    // A health mark counts 30, an indulgence takes off 20 and an exercise mark counts 50. Here 2 x
    // 30 - 3 x 20 = 0, and the row with one mark each gives 30 - 20 + 50 = 60.
    QTest::newRow("60 - 60") << Cells{{{1, 1}, "Y"}, {{2, 2}, "Y"}}
                             << Cells{{{1, 1}, "Y"}, {{3, 1}, "Y"}, {{7, 100}, "Y"}} << none
                             << "000000" << false;
    QTest::newRow("two indulgences")
        << none << Cells{{{1, 1}, "Y"}, {{2, 1}, "Y"}} << none << "-000040" << false;
    QTest::newRow("one mark each") << Cells{{{1, 1}, "Y"}} << Cells{{{4, 4}, "Y"}}
                                   << Cells{{{7, 100}, "Y"}} << "000060" << true;
    // A mark is exactly one capital Y. The five health cells differ in case, spaces or length and
    // score nothing, so the 50 comes from the exercise mark alone.
    QTest::newRow("near misses count nothing")
        << Cells{{{1, 1}, "y"}, {{2, 1}, "Y "}, {{3, 1}, " Y"}, {{4, 1}, "Yes"}, {{5, 1}, "YY"}}
        << none << Cells{{{1, 1}, "Y"}} << "000050" << true;
    QTest::newRow("an item or a day named Y is no mark")
        << Cells{{{0, 3}, "Y"}, {{2, 0}, "Y"}} << none << none << "000000" << false;
}

void WeekEndTest::calculateScoresTheWeek() {
    QFETCH(Cells, health);
    QFETCH(Cells, indulge);
    QFETCH(Cells, exercise);
    QFETCH(QString, shown);
    QFETCH(bool, added);

    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start(QDate(2026, 12, 20)); // a Sunday
    // The marks go in after start(), because startup fills the sheets from the files.
    put(sheetOf(window, "Health"), health);
    put(sheetOf(window, "indulge"), indulge);
    put(sheetOf(window, "exergrid"), exercise);

    click(control<ColorButton>(window, "totalise"));
    QCOMPARE(control<OutlinedLabel>(window, "Gcap")->text(), shown);
    const QStringList expected =
        added ? QStringList{"000100", "000150", shown} : QStringList{"000100", "000150"};
    QCOMPARE(entries(window), expected);
    // toInt() reads the label as decimal despite its leading zeros: one mark each gives 400 + 60 =
    // 460.
    QCOMPARE(runningTotalShown(window).toInt(), 400 + (added ? shown.toInt() : 0));
    QVERIFY(!control<ColorButton>(window, "totalise")->isEnabled());
    QVERIFY(control<ColorButton>(window, "erase1")->isEnabled());

    // Delete empties exactly the day cells' marks; everything else survives, title cells named
    // "Y" included.
    click(control<ColorButton>(window, "erase1"));
    QCOMPARE(control<OutlinedLabel>(window, "Gcap")->text(), QStringLiteral("000000"));
    for (const char* sheet : {"Health", "indulge", "exergrid"})
        for (int col = 1; col < 8; ++col)
            for (int row = 1; row < 101; ++row)
                QVERIFY(sheetOf(window, sheet).cell(col, row) != "Y");
    // Near misses such as "Y " and titles named Y must keep their text. Marks in day cells are
    // skipped because Delete has just emptied them.
    for (const auto& [at, text] : health)
        if (text != "Y" || at.x() == 0 || at.y() == 0)
            QCOMPARE(sheetOf(window, "Health").cell(at.x(), at.y()), text.toStdString());
    QCOMPARE(entries(window), expected);
}

void WeekEndTest::buttonsFollowTheirStateMachine() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start(QDate(2026, 12, 17)); // a Thursday: both off
    ColorButton* calculate = control<ColorButton>(window, "totalise");
    ColorButton* erase = control<ColorButton>(window, "erase1");
    // Calculate's state comes first, Delete's second, read anew at each call. The test goes from
    // off/off by double-click to on/on, by Delete to on/off, by Calculate to off/on and by Delete
    // back to off/off.
    auto state = [&] { return QPair<bool, bool>(calculate->isEnabled(), erase->isEnabled()); };
    using State = QPair<bool, bool>;
    QCOMPARE(state(), State(false, false));

    click(calculate); // disabled: nothing happens
    QCOMPARE(control<OutlinedLabel>(window, "Gcap")->text(), QStringLiteral("000000"));

    QTest::mouseDClick(control<ClickableLabel>(window, "SHOWDAY"), Qt::LeftButton);
    QCOMPARE(state(), State(true, true));
    sheetOf(window, "Health").setCell(1, 1, "Y");
    click(erase); // Delete before Calculate: marks gone, nothing added
    QCOMPARE(state(), State(true, false));
    // An erased cell is an empty string, not the single space that a blank cell gets when read
    // from a file.
    QCOMPARE(sheetOf(window, "Health").cell(1, 1), std::string());
    click(calculate);
    QCOMPARE(control<OutlinedLabel>(window, "Gcap")->text(), QStringLiteral("000000"));
    QCOMPARE(entries(window).size(), 2);
    QCOMPARE(state(), State(false, true));
    click(erase);
    QCOMPARE(state(), State(false, false));
    QTest::mouseDClick(control<ClickableLabel>(window, "SHOWDAY"), Qt::LeftButton);
    click(calculate);
    QCOMPARE(state(), State(false, true));
}

void WeekEndTest::deleteKeyRemovesTheSelectedWeek_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("total");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("runcap");
    QTest::addColumn<QString>("error");

    // The entry's value is taken off the running total, which may fall below zero: 100 - 150 =
    // -50. Removing -20 from 400 therefore raises it to 420.
    QTest::newRow("400 - 150") << QByteArray("000150\r\n") << QByteArray("400") << 0 << "000250"
                               << "";
    QTest::newRow("100 - 150") << QByteArray("000150\r\n") << QByteArray("100") << 0 << "-000050"
                               << "";
    QTest::newRow("removing a negative entry")
        << QByteArray("-000020\r\n") << QByteArray("400") << 0 << "000420"
        << "";
    QTest::newRow("leading spaces") << QByteArray("  42\r\n") << QByteArray("50") << 0 << "000008"
                                    << "";
    // The total is not added up again from the list: with 100 and 200 listed and a total of 50,
    // removing the second gives 50 - 200 = -150, not the 100 still listed.
    QTest::newRow("list and total disagree")
        << QByteArray("000100\r\n000200\r\n") << QByteArray("50") << 1 << "-000150"
        << "";
    // Leading spaces are accepted in a number, trailing ones are not. A failed conversion leaves
    // both the total and the list as they were.
    QTest::newRow("trailing space") << QByteArray("42 \r\n") << QByteArray("400") << 0 << "000400"
                                    << "'42 ' is not a valid integer value.";
    QTest::newRow("empty entry") << QByteArray("\r\n") << QByteArray("400") << 0 << "000400"
                                 << "'' is not a valid integer value.";
    QTest::newRow("nothing selected")
        << QByteArray("000150\r\n") << QByteArray("400") << -1 << "000400"
        << "List index out of bounds (-1)";
    QTest::newRow("empty list") << QByteArray() << QByteArray("400") << -1 << "000400"
                                << "List index out of bounds (-1)";
}

void WeekEndTest::deleteKeyRemovesTheSelectedWeek() {
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, total);
    QFETCH(int, selected);
    QFETCH(QString, runcap);
    QFETCH(QString, error);

    WindowFixture fixture;
    fixture.writeStandardFiles();
    fixture.writeFile("cfig.vtz", list);
    fixture.writeFile("tot.cfg", total);
    MainWindow& window = fixture.start();
    const QStringList before = entries(window);
    if (selected >= 0)
        selectEntry(window, selected);
    QListView* keeper = control<QListView>(window, "keeper");
    QTest::keyClick(keeper, Qt::Key_Delete, Qt::ShiftModifier);

    QCOMPARE(control<OutlinedLabel>(window, "runcap")->text(), runcap);
    QCOMPARE(QString::fromStdString(fixture.lastError()), error);
    if (error.isEmpty()) {
        QCOMPARE(entries(window).size(), before.size() - 1);
        // The selection must not pass to a neighbour, or a second press of the key would remove
        // another week.
        QVERIFY(keeper->selectionModel()->selectedIndexes().isEmpty());
        // Pressed again straight after: nothing is selected any more.
        QTest::keyClick(keeper, Qt::Key_Delete);
        QCOMPARE(fixture.lastError(), std::string("List index out of bounds (-1)"));
    } else {
        QCOMPARE(entries(window), before);
    }
}

// Clear asks first, No being the default; what it takes, Undo in the list's menu (or Ctrl+Z on
// the list) brings back, running total included, as it does for a week deleted by its key.
void WeekEndTest::clearAsksAndCanBeTakenBack() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    QAction* clear = control<QAction>(window, "WeeklyListClear1");
    QAction* undo = control<QAction>(window, "weeklyTotalsUndo");
    QVERIFY(!undo->isEnabled());
    // The fixture's handler reads the answer at the moment of the question, so it has to be set
    // before the trigger.
    fixture.answer = false;
    clear->trigger();
    // The 400 in the question is the running total, not the sum of the list, whose two entries
    // make 250.
    QCOMPARE(
        fixture.questions,
        QStringList{"Clear the weekly totals list of its 2 weeks? The running total goes "
                    "from 000400 to 0.\nUndo in the list's menu (Ctrl+Z) takes the Clear back."});
    QCOMPARE(entries(window), (QStringList{"000100", "000150"}));

    fixture.answer = true;
    clear->trigger();
    QVERIFY(entries(window).isEmpty());
    QCOMPARE(runningTotalShown(window), QStringLiteral("000000"));
    QVERIFY(undo->isEnabled());
    clear->trigger(); // nothing left to lose: nothing asked
    QCOMPARE(fixture.questions.size(), 2);

    // The list can take the focus only while its page is showing, so the Configure page is opened
    // before the key is sent.
    control<QTabWidget>(window, "Tabber")->setCurrentIndex(4);
    QListView* keeper = control<QListView>(window, "keeper");
    keeper->setFocus();
    QTest::keyClick(keeper, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(entries(window), (QStringList{"000100", "000150"}));
    QCOMPARE(runningTotalShown(window), QStringLiteral("000400"));
    selectEntry(window, 0);
    QTest::keyClick(keeper, Qt::Key_Delete);
    // 400 - 100 = 300. The undo below has to put the entry back in its old place, before 000150,
    // as well as restore the total.
    QCOMPARE(runningTotalShown(window), QStringLiteral("000300"));
    undo->trigger();
    QCOMPARE(entries(window), (QStringList{"000100", "000150"}));
    QCOMPARE(runningTotalShown(window), QStringLiteral("000400"));
    QVERIFY(fixture.errors.empty());
    fixture.stop();
    // After both undos the files hold what they began with. The total is saved as a plain number,
    // without the zeros the label shows.
    QCOMPARE(fixture.readFile("cfig.vtz"), QByteArray("000100\r\n000150\r\n"));
    QCOMPARE(fixture.readFile("tot.cfg"), QByteArray("400\r\n"));
}

// A week is counted once, from one Delete to the next: calculated again, after the day name's
// double-click or after a close and a new start on the same Sunday, its entry is replaced.
void WeekEndTest::aWeekIsCountedOnce() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start(QDate(2026, 12, 20));
    sheetOf(window, "exergrid").setCell(3, 1, "Y");
    click(control<ColorButton>(window, "totalise"));
    QTest::mouseDClick(control<ClickableLabel>(window, "SHOWDAY"), Qt::LeftButton);
    click(control<ColorButton>(window, "totalise"));
    // The second Calculate replaces the first one's 50 instead of adding to it, so the total is
    // 450 and not 500.
    QCOMPARE(entries(window), (QStringList{"000100", "000150", "000050"}));
    QCOMPARE(runningTotalShown(window), QStringLiteral("000450"));
    fixture.stop();

    MainWindow& again = fixture.start(QDate(2026, 12, 20));
    QVERIFY(control<ColorButton>(again, "totalise")->isEnabled());
    sheetOf(again, "Health").setCell(1, 1, "Y");
    click(control<ColorButton>(again, "totalise"));
    // The exercise mark was saved at exit and read back, so the score is 50 + 30 = 80. Replacing
    // 50 by 80 takes the total from 450 to 480, which works only if the fact that this week was
    // counted outlasts the restart.
    QCOMPARE(control<OutlinedLabel>(again, "Gcap")->text(), QStringLiteral("000080"));
    QCOMPARE(entries(again), (QStringList{"000100", "000150", "000080"}));
    QCOMPARE(runningTotalShown(again), QStringLiteral("000480"));
    // Delete begins a new week: the next Calculate adds.
    click(control<ColorButton>(again, "erase1"));
    sheetOf(again, "Health").setCell(1, 1, "Y");
    // Delete after Calculate leaves both buttons off, so the double-click is needed even on a
    // Sunday.
    QTest::mouseDClick(control<ClickableLabel>(again, "SHOWDAY"), Qt::LeftButton);
    click(control<ColorButton>(again, "totalise"));
    QCOMPARE(entries(again), (QStringList{"000100", "000150", "000080", "000030"}));
    QVERIFY(fixture.errors.empty());
}

// A week of zero or below joins nothing, and the Main page says so until the next Delete.
void WeekEndTest::aWeekNotKeptIsTold() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start(QDate(2026, 12, 20));
    QLabel* note = control<QLabel>(window, "weekNotKeptNote");
    QVERIFY(!note->isVisible());
    sheetOf(window, "indulge").setCell(1, 1, "Y");
    click(control<ColorButton>(window, "totalise"));
    QCOMPARE(control<OutlinedLabel>(window, "Gcap")->text(), QStringLiteral("-000020"));
    QVERIFY(note->isVisible());
    QVERIFY(note->text().contains(QStringLiteral("Not added")));
    click(control<ColorButton>(window, "erase1"));
    QVERIFY(!note->isVisible());
}

// The day name follows the date: a window left open past Saturday midnight names Sunday and
// offers Calculate, as a start on Sunday does.
void WeekEndTest::sundayBeginsWhileOpen() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start(QDate(2026, 12, 19)); // a Saturday
    auto* dayName = control<ClickableLabel>(window, "SHOWDAY");
    QCOMPARE(dayName->text().trimmed(), QStringLiteral("Saturday"));
    QVERIFY(!control<ColorButton>(window, "totalise")->isEnabled());
    // The running window has to take up the new date without a restart, so the next line waits up
    // to three seconds and lets events run meanwhile, instead of comparing at once.
    fixture.clock.set(QDateTime(QDate(2026, 12, 20), QTime(0, 0, 1)));
    QTRY_COMPARE_WITH_TIMEOUT(dayName->text().trimmed(), QStringLiteral("Sunday"), 3000);
    QVERIFY(control<ColorButton>(window, "totalise")->isEnabled());
    QVERIFY(!control<ColorButton>(window, "erase1")->isEnabled());
    // Calculated and deleted, the week stays so past the next midnight.
    sheetOf(window, "Health").setCell(1, 1, "Y");
    click(control<ColorButton>(window, "totalise"));
    click(control<ColorButton>(window, "erase1"));
    fixture.clock.set(QDateTime(QDate(2026, 12, 21), QTime(0, 0, 1)));
    QTRY_COMPARE_WITH_TIMEOUT(dayName->text().trimmed(), QStringLiteral("Monday"), 3000);
    QVERIFY(!control<ColorButton>(window, "totalise")->isEnabled());
}

void WeekEndTest::altCCalculatesFromAnyPage() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start(QDate(2026, 12, 20));
    // A window's keyboard shortcuts work only while it is active.
    window.activateWindow();
    control<QTabWidget>(window, "Tabber")->setCurrentIndex(4);
    sheetOf(window, "Health").setCell(1, 1, "Y");
    QTest::keyClick(&window, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(control<OutlinedLabel>(window, "Gcap")->text(), QStringLiteral("000030"));
    QVERIFY(!control<ColorButton>(window, "totalise")->isEnabled());
    QTest::keyClick(&window, Qt::Key_C, Qt::AltModifier); // disabled now: nothing more
    QCOMPARE(entries(window).size(), 3);
}

void WeekEndTest::aWholeWeekIsWrittenAtExit() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start(QDate(2026, 12, 20));
    sheetOf(window, "Health").setCell(1, 2, "Y");
    // A small y is no mark: it scores nothing and survives Delete, so it turns up in the saved row
    // below.
    sheetOf(window, "Health").setCell(2, 2, "y");
    sheetOf(window, "exergrid").setCell(7, 1, "Y");
    click(control<ColorButton>(window, "totalise"));
    click(control<ColorButton>(window, "erase1"));
    fixture.stop();
    QVERIFY(fixture.errors.empty());
    QCOMPARE(fixture.readFile("cfig.vtz"), QByteArray("000100\r\n000150\r\n000080\r\n"));
    QCOMPARE(fixture.readFile("tot.cfg"), QByteArray("480\r\n"));
    const QList<QByteArray> health = fixture.readFile("hfood.txt").split('\n');
    QCOMPARE(health.at(4), QByteArray("\"Runner Beans\",,y,\" \",\" \",\" \",\" \",\r"));
    // contains() minds case, so the y in Cycling does not count as a mark left behind.
    QVERIFY(!fixture.readFile("EXEsave.txt").contains("Y"));
}

void WeekEndTest::fullListEndsCalculateBeforeTheWeekIsAdded() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    fixture.writeFile("cfig.vtz", QByteArray("000001\r\n").repeated(int(maxWeeklyTotals)));
    MainWindow& window = fixture.start(QDate(2026, 12, 20));
    sheetOf(window, "Health").setCell(1, 1, "Y");
    click(control<ColorButton>(window, "totalise"));

    QCOMPARE(fixture.lastError(), std::string("Unable to insert a line."));
    // The score is already on show when the insertion fails, but the total and the buttons are not
    // yet touched. So 30 is displayed while the total stays at 400 and Calculate can be pressed
    // again.
    QCOMPARE(control<OutlinedLabel>(window, "Gcap")->text(), QStringLiteral("000030"));
    QCOMPARE(std::size_t(control<QListView>(window, "keeper")->model()->rowCount()),
             maxWeeklyTotals);
    QCOMPARE(runningTotalShown(window), QStringLiteral("000400"));
    QVERIFY(control<ColorButton>(window, "totalise")->isEnabled());
    QVERIFY(!control<ColorButton>(window, "erase1")->isEnabled());
}

// Every Calculate scrolls the list to its last entry, whether or not it added a week.
void WeekEndTest::calculateBringsTheLastWeekIntoView_data() {
    QTest::addColumn<bool>("marked");
    QTest::newRow("a week added") << true;
    QTest::newRow("nothing added") << false;
}

void WeekEndTest::calculateBringsTheLastWeekIntoView() {
    QFETCH(bool, marked);
    WindowFixture fixture;
    fixture.writeStandardFiles();
    // Forty entries have to be more than the list can show at once, because the check that the
    // first one is out of sight depends on it.
    fixture.writeFile("cfig.vtz", QByteArray("000100\r\n").repeated(40));
    MainWindow& window = fixture.start(QDate(2026, 12, 20));
    control<QTabWidget>(window, "Tabber")->setCurrentIndex(4);
    QListView* keeper = control<QListView>(window, "keeper");
    // Starting from the top makes sure that Calculate, and not an earlier scroll position, brings
    // the last entry into view.
    keeper->scrollToTop();
    if (marked)
        sheetOf(window, "Health").setCell(1, 1, "Y");

    click(control<ColorButton>(window, "totalise"));
    const QAbstractItemModel* model = keeper->model();
    // The row count is taken after the click, so this is the new entry at row 40 when a week was
    // added and the old last one at row 39 when not.
    const QRect last = keeper->visualRect(model->index(model->rowCount() - 1, 0));
    QVERIFY(keeper->viewport()->rect().contains(last));
    QVERIFY(!keeper->viewport()->rect().intersects(keeper->visualRect(model->index(0, 0))));
    QCOMPARE(model->rowCount(), marked ? 41 : 40);
}

QTEST_MAIN(WeekEndTest)
#include "tst_week_end.moc"
