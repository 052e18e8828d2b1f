/*
 * Drives a WeeklyTotals list and watches the WeeklyTotalsModel that presents it to views. The
 * tests change the list, never the model, and check through signals and data calls that rows and
 * running total follow. Accepted changes must be announced in the order Qt's model contract
 * demands, and refused ones must throw with no signal sent. The model refers to the list it was
 * built on, so the list has to be destroyed last; the final test breaks that order on purpose.
 */
#include "lifetime_fault_check.h"
#include "record/error.h"
#include "ui/weekly_totals_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using vimtally::WeeklyTotals;
using vimtally::WeeklyTotalsModel;

class TestWeeklyTotalsModel : public QObject {
    Q_OBJECT

private slots:
    void changesKeepTheModelContract();
    void viewsSeeTheRowBeforeItGoes();
    void refusedChangesTellNobody_data();
    void refusedChangesTellNobody();
    void valuesAsNumbers_data();
    void valuesAsNumbers();
    void longEntriesShowTheirStart();
    void aModelLeftWhenItsListGoesSaysSo();
};

namespace {

// Reads the row through the display role, as a view would, so the tests see the shown text rather
// than the stored entry.
QString shown(const WeeklyTotalsModel& model, int row) {
    return model.data(model.index(row), Qt::DisplayRole).toString();
}

} // namespace

// Loading, appending, removing and clearing in the week's list, in the order the window does
// them, under Qt's own checker of the model contract (which fails the test on any broken promise
// to a view); the running total is announced with each change but the loading of the list.
void TestWeeklyTotalsModel::changesKeepTheModelContract() {
    // Declared before the model, so it is destroyed after it; the other order aborts, as the last
    // test shows.
    WeeklyTotals totals;
    WeeklyTotalsModel model(totals);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy runningTotal(&model, &WeeklyTotalsModel::runningTotalChanged);
    QSignalSpy loaded(&model, &WeeklyTotalsModel::runningTotalLoaded);
    totals.loadEntries({"000100", "000150"});
    QCOMPARE(model.rowCount(), 2);
    // Loading a total sends both signals: the loaded one checked next, and a changed one that
    // supplies the first 400 in the list further down.
    totals.loadRunningTotal(400);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.front().front().toInt(), 400);

    totals.addWeek("000060", 60);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(shown(model, 2), QStringLiteral("000060"));

    totals.removeWeek(1);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(shown(model, 1), QStringLiteral("000060"));

    totals.clear();
    QCOMPARE(model.rowCount(), 0);
    totals.addWeek("000030", 30); // the first week of an empty list
    QCOMPARE(model.rowCount(), 1);

    QList<int> totalsHeard;
    for (const QList<QVariant>& signal : runningTotal)
        totalsHeard.push_back(signal.front().toInt());
    // 400 is loaded, adding 60 gives 460, removing the row "000150" gives 310, clearing gives 0
    // and the new week gives 30. Loading the entries adds no value of its own.
    QCOMPARE(totalsHeard, (QList<int>{400, 460, 310, 0, 30}));
    // Still one: later edits change the total without counting as a load.
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(model.runningTotal(), 30);
}

// The removal signal must come while the row can still be read, and the insertion signal once the
// new row is in place. The lambdas copy what they see into locals, whose starting values make the
// comparisons fail if a signal never arrives.
void TestWeeklyTotalsModel::viewsSeeTheRowBeforeItGoes() {
    WeeklyTotals totals{{"000100", "000200", "000300"}, 600};
    WeeklyTotalsModel model(totals);
    QString going;
    int countBefore = -1;
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [&](const QModelIndex&, int first, int last) {
                QCOMPARE(first, last);
                going = shown(model, first);
                countBefore = model.rowCount();
            });
    int countAfterInsert = -1;
    connect(&model, &QAbstractItemModel::rowsInserted, this, [&](const QModelIndex&, int first) {
        countAfterInsert = model.rowCount();
        QCOMPARE(shown(model, first), QStringLiteral("000050"));
    });

    totals.removeWeek(1);
    QCOMPARE(going, QStringLiteral("000200"));
    QCOMPARE(countBefore, 3);
    totals.addWeek("000050", 50);
    // Three rows less the removed one plus the new one.
    QCOMPARE(countAfterInsert, 3);
}

// A change the list refuses throws before any view hears of it, and changes nothing.
void TestWeeklyTotalsModel::refusedChangesTellNobody_data() {
    QTest::addColumn<int>("remove"); // -2: append a week instead
    QTest::addColumn<qint32>("total");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing selected") << -1 << 400 << "List index out of bounds (-1)";
    // Row 2 holds the text "week", which cannot be subtracted from the total.
    QTest::newRow("not a number") << 2 << 400 << "'week' is not a valid integer value";
    // Adding 60 to the largest 32-bit value must be refused instead of wrapping round to a
    // negative total.
    QTest::newRow("total overflows")
        << -2 << std::numeric_limits<qint32>::max() << "Integer overflow";
}

void TestWeeklyTotalsModel::refusedChangesTellNobody() {
    QFETCH(int, remove);
    QFETCH(qint32, total);
    QFETCH(QString, message);
    WeeklyTotals totals{{"000100", "000150", "week"}, total};
    WeeklyTotalsModel model(totals);
    QSignalSpy aboutToInsert(&model, &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy aboutToRemove(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
    QSignalSpy runningTotal(&model, &WeeklyTotalsModel::runningTotalChanged);

    // Stays empty if nothing is thrown, so the comparison with the expected message then fails.
    QString thrown;
    try {
        if (remove == -2)
            totals.addWeek("000060", 60);
        else
            totals.removeWeek(remove);
    } catch (const vimtally::Error& error) {
        thrown = QString::fromStdString(error.what());
    }
    QCOMPARE(thrown, message);
    QCOMPARE(aboutToInsert.size(), 0);
    QCOMPARE(aboutToRemove.size(), 0);
    QCOMPARE(runningTotal.size(), 0);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.runningTotal(), total);
}

// The chart reads the entries as numbers, by the program's integer reading.
void TestWeeklyTotalsModel::valuesAsNumbers_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("score") << "000450" << QVariant(450);
    // Leading zeros do not make the number octal: "-000020" is minus twenty.
    QTest::newRow("negative") << "-000020" << QVariant(-20);
    QTest::newRow("hex") << "$10" << QVariant(16);
    QTest::newRow("word") << "week" << QVariant();
    // A trailing space spoils the number, whereas the leading spaces of the long row below are
    // accepted.
    QTest::newRow("trailing space") << "42 " << QVariant();
    QTest::newRow("empty") << "" << QVariant();
    // One above the largest 32-bit value: the result is an invalid QVariant, not a wrapped number.
    QTest::newRow("out of range") << "2147483648" << QVariant();
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not give an int.
    QTest::newRow("lowest") << "-2147483648" << QVariant(-2147483647 - 1);
    // Longer than a row shows: read whole, not from its shown start.
    QTest::newRow("long") << QString(5000, QLatin1Char(' ')) + "12" << QVariant(12);
}

void TestWeeklyTotalsModel::valuesAsNumbers() {
    QFETCH(QString, entry);
    QFETCH(QVariant, value);
    WeeklyTotals totals{{entry.toStdString()}, 0};
    const WeeklyTotalsModel model(totals);
    QCOMPARE(model.data(model.index(0), WeeklyTotalsModel::ValueRole), value);
}

// Only the shown text is cut, to 4095 characters; the list keeps all 5000.
void TestWeeklyTotalsModel::longEntriesShowTheirStart() {
    WeeklyTotals totals{{std::string(5000, '7')}, 0};
    const WeeklyTotalsModel model(totals);
    QCOMPARE(shown(model, 0), QString(4095, QLatin1Char('7')));
    QCOMPARE(totals.entries().front().size(), std::size_t{5000});
}

void TestWeeklyTotalsModel::aModelLeftWhenItsListGoesSaysSo() {
    QVERIFY(vimtally::testing::abortsSaying(
        [] {
            // Held by pointer so that the list can be destroyed while the model is still alive,
            // which plain locals would not allow.
            auto totals = std::make_unique<WeeklyTotals>();
            const WeeklyTotalsModel model(*totals);
            totals.reset();
        },
        "the weekly totals model outlived the weekly totals"));
}

QTEST_MAIN(TestWeeklyTotalsModel)
#include "tst_weekly_totals_model.moc"
