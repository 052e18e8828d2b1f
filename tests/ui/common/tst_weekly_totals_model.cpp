#include "record/error.h"
#include "ui/weekly_totals_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using vimtally::WeeklyTotalsModel;

class TestWeeklyTotalsModel : public QObject {
    Q_OBJECT

private slots:
    void changesKeepTheModelContract();
    void observersSeeTheRowBeforeItGoes();
    void refusedChangesTellNobody_data();
    void refusedChangesTellNobody();
    void longEntriesShowTheirStart();
};

namespace {

QString shown(const WeeklyTotalsModel& model, int row) {
    return model.data(model.index(row), Qt::DisplayRole).toString();
}

} // namespace

// Appending, removing and clearing in the order the window does them, under Qt's own checker of
// the model contract (which fails the test on any broken promise to a view).
void TestWeeklyTotalsModel::changesKeepTheModelContract() {
    WeeklyTotalsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setEntries({"000100", "000150"});
    model.setRunningTotal(400);

    model.appendWeek("000060", 60);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(shown(model, 2), QStringLiteral("000060"));
    QCOMPARE(model.totals().runningTotal, 460);

    model.removeWeek(1);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(shown(model, 1), QStringLiteral("000060"));
    QCOMPARE(model.totals().runningTotal, 310);

    model.clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.totals().runningTotal, 0);
    model.appendWeek("000030", 30); // the first week of an empty list
    QCOMPARE(model.rowCount(), 1);
}

void TestWeeklyTotalsModel::observersSeeTheRowBeforeItGoes() {
    WeeklyTotalsModel model;
    model.setEntries({"000100", "000200", "000300"});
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

    model.removeWeek(1);
    QCOMPARE(going, QStringLiteral("000200"));
    QCOMPARE(countBefore, 3);
    model.appendWeek("000050", 50);
    QCOMPARE(countAfterInsert, 3);
}

// A change the list refuses throws before any view hears of it, and changes nothing.
void TestWeeklyTotalsModel::refusedChangesTellNobody_data() {
    QTest::addColumn<int>("remove"); // -2: append a week instead
    QTest::addColumn<qint32>("total");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing selected") << -1 << 400 << "List index out of bounds (-1)";
    QTest::newRow("not a number") << 2 << 400 << "'week' is not a valid integer value";
    QTest::newRow("total overflows")
        << -2 << std::numeric_limits<qint32>::max() << "Integer overflow";
}

void TestWeeklyTotalsModel::refusedChangesTellNobody() {
    QFETCH(int, remove);
    QFETCH(qint32, total);
    QFETCH(QString, message);
    WeeklyTotalsModel model;
    model.setEntries({"000100", "000150", "week"});
    model.setRunningTotal(total);
    QSignalSpy aboutToInsert(&model, &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy aboutToRemove(&model, &QAbstractItemModel::rowsAboutToBeRemoved);

    QString thrown;
    try {
        if (remove == -2)
            model.appendWeek("000060", 60);
        else
            model.removeWeek(remove);
    } catch (const vimtally::Error& error) {
        thrown = QString::fromStdString(error.what());
    }
    QCOMPARE(thrown, message);
    QCOMPARE(aboutToInsert.size(), 0);
    QCOMPARE(aboutToRemove.size(), 0);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.totals().runningTotal, total);
}

void TestWeeklyTotalsModel::longEntriesShowTheirStart() {
    WeeklyTotalsModel model;
    model.setEntries({std::string(5000, '7')});
    QCOMPARE(shown(model, 0), QString(4095, QLatin1Char('7')));
    QCOMPARE(model.totals().entries.front().size(), std::size_t{5000});
}

QTEST_MAIN(TestWeeklyTotalsModel)
#include "tst_weekly_totals_model.moc"
