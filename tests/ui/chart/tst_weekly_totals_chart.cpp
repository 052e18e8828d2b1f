#include "record/weekly_totals.h"
#include "ui/chart/weekly_totals_chart.h"
#include "ui/pages/fonts.h"
#include "ui/weekly_totals_model.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QToolTip>
#include <memory>

using namespace vimtally;

namespace {

const QColor maroon(128, 0, 0);
const QColor black(0, 0, 0);

// The chart at its designed size and font, showing a list model.
struct Fixture {
    explicit Fixture(const QStringList& entries = {}) : model(entries) {
        chart.setFont(designFont(QStringLiteral("Arial Black"), 16));
        chart.resize(chart.sizeHint());
        chart.setModel(&model);
    }

    QList<int> rows() const {
        QList<int> rows;
        for (const ChartBar& bar : chart.bars())
            rows << bar.row;
        return rows;
    }
    QList<int> values() const {
        QList<int> values;
        for (const ChartBar& bar : chart.bars())
            values << bar.value;
        return values;
    }

    QStringListModel model;
    WeeklyTotalsChart chart;
};

QStringList scoreTexts(int first, int last) {
    QStringList texts;
    for (int value = first; value <= last; ++value)
        texts << QString::asprintf("%.6d", value);
    return texts;
}

QString description(QWidget& widget) {
    return QAccessible::queryAccessibleInterface(&widget)->text(QAccessible::Description);
}

// Shows tooltips at once, so a test need not wait out a real pause.
class QuickHintStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 10;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

class TestWeeklyTotalsChart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void barsOfAList_data();
    void barsOfAList();
    void newestWeeksThatFit();

    void heightsShareOneScale_data();
    void heightsShareOneScale();
    void negativesHangBelowTheZeroLine();
    void extremesStayInsideTheChart();
    void paintsWhatItReports();

    void captions_data();
    void captions();
    void averageOfTheWeeksShown();

    void toolTipNamesTheWeek();
    void hoverShowsTheToolTip();

    void followsTheListsOperations();
    void followsAnyModelChange();
    void accessibleNameAndText();
};

void TestWeeklyTotalsChart::initTestCase() {
    installFontSubstitutes();
    QApplication::setStyle(new QuickHintStyle);
}

void TestWeeklyTotalsChart::barsOfAList_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<int>>("values");

    QTest::newRow("empty list") << QStringList{} << QList<int>{} << QList<int>{};
    QTest::newRow("one entry") << QStringList{"000150"} << QList<int>{0} << QList<int>{150};
    QTest::newRow("score texts") << QStringList{"000060", "000150", "1000040"}
                                 << QList<int>{0, 1, 2} << QList<int>{60, 150, 1000040};
    QTest::newRow("negatives and zero") << QStringList{"-000020", "000000", "000030"}
                                        << QList<int>{0, 1, 2} << QList<int>{-20, 0, 30};
    // The program's own integer reading decides: leading spaces and hex forms are numbers,
    // a trailing space, a word, an empty line or a digit of another script is not.
    QTest::newRow("not numbers skipped")
        << QStringList{"000100", "",       "week",         "42 ",        "  42",  "$10",
                       "1.5",    "\u0663", "\uFF11\uFF12", "2147483648", "000150"}
        << QList<int>{0, 4, 5, 10} << QList<int>{100, 42, 16, 150};
    QTest::newRow("nothing but text") << QStringList{"a", "", " "} << QList<int>{} << QList<int>{};
}

void TestWeeklyTotalsChart::barsOfAList() {
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, values);
    Fixture fixture(entries);
    QCOMPARE(fixture.rows(), rows);
    QCOMPARE(fixture.values(), values);
}

void TestWeeklyTotalsChart::newestWeeksThatFit() {
    Fixture fixture(scoreTexts(1, 300));
    WeeklyTotalsChart& chart = fixture.chart;
    const int fit = chart.capacity();
    QVERIFY2(fit >= 26 && fit <= 60, qPrintable(QString::number(fit)));
    QCOMPARE(int(chart.bars().size()), fit);
    QCOMPARE(chart.bars().front().row, 300 - fit);
    QCOMPARE(chart.bars().back().row, 299);

    // Oldest left, newest right, one pitch apart, all inside the box.
    for (int i = 0; i + 1 < fit; ++i)
        QCOMPARE(chart.barRect(i + 1).left() - chart.barRect(i).left(),
                 WeeklyTotalsChart::barWidth + WeeklyTotalsChart::barGap);
    QVERIFY(chart.barRect(0).left() > 0);
    QVERIFY(chart.barRect(fit - 1).right() < chart.width() - 1);

    // Entries without a number take no place: the chart reaches further back instead.
    fixture.model.insertRows(290, 3);
    QCOMPARE(int(chart.bars().size()), fit);
    QCOMPARE(chart.bars().back().row, 302);
    QCOMPARE(chart.bars().front().row, 303 - fit - 3);

    // A narrower chart keeps the newest weeks. (A hidden widget hears of its new size when
    // shown.)
    chart.show();
    chart.resize(chart.width() / 2, chart.height());
    QVERIFY(chart.capacity() < fit);
    QCOMPARE(int(chart.bars().size()), chart.capacity());
    QCOMPARE(chart.bars().back().row, 302);
}

void TestWeeklyTotalsChart::heightsShareOneScale_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("score texts") << QStringList{"000400", "000200", "000100", "000300"};
    QTest::newRow("a million") << QStringList{"000500", "1000000", "250000"};
    QTest::newRow("one entry") << QStringList{"000150"};
}

void TestWeeklyTotalsChart::heightsShareOneScale() {
    QFETCH(QStringList, entries);
    Fixture fixture(entries);
    const WeeklyTotalsChart& chart = fixture.chart;
    const QList<int> values = fixture.values();
    const int largest = *std::max_element(values.begin(), values.end());
    const int tallest = int(values.indexOf(largest));
    const int room = chart.barRect(tallest).height();
    QVERIFY2(room >= 40, qPrintable(QString::number(room)));

    for (int i = 0; i < values.size(); ++i) {
        const QRect bar = chart.barRect(i);
        QCOMPARE(bar.bottom(), chart.zeroLineY() - 1); // standing on the zero line
        const double expected = double(values[i]) * room / largest;
        QVERIFY2(
            std::abs(bar.height() - std::max(1.0, expected)) <= 0.5 + 1e-9,
            qPrintable(QStringLiteral("bar %1: %2 for %3").arg(i).arg(bar.height()).arg(expected)));
    }
}

void TestWeeklyTotalsChart::negativesHangBelowTheZeroLine() {
    Fixture positive({"000300"});
    Fixture mixed({"000300", "-000100", "000000", "000001"});
    Fixture negative({"-000050", "-000100"});
    const WeeklyTotalsChart& chart = mixed.chart;
    const QRect full = positive.chart.barRect(0); // the plot's full height above its zero line
    const int plotTop = full.top();
    const int plotBottom = positive.chart.zeroLineY();

    // Both sides share the plot in proportion, so one scale serves both.
    QCOMPARE(chart.barRect(0).top(), plotTop);
    QCOMPARE(chart.barRect(0).bottom(), chart.zeroLineY() - 1);
    QCOMPARE(chart.barRect(1).top(), chart.zeroLineY() + 1);
    QCOMPARE(chart.barRect(1).bottom(), plotBottom);
    QVERIFY(std::abs(chart.barRect(0).height() - 3 * chart.barRect(1).height()) <= 2);
    QVERIFY(chart.barRect(2).isEmpty());    // zero: only the line
    QCOMPARE(chart.barRect(3).height(), 1); // tiny but there
    QVERIFY(chart.zeroLineY() > plotTop && chart.zeroLineY() < plotBottom);

    // Only losses: the zero line goes to the top and the deepest reaches the bottom.
    QCOMPARE(negative.chart.zeroLineY(), plotTop);
    QCOMPARE(negative.chart.barRect(1).bottom(), plotBottom);
    QVERIFY(std::abs(negative.chart.barRect(1).height() - 2 * negative.chart.barRect(0).height()) <=
            1);
}

void TestWeeklyTotalsChart::extremesStayInsideTheChart() {
    for (const QStringList& entries :
         {QStringList{"2147483647", "-2147483648"}, QStringList{"-2147483648", "000001"},
          QStringList{"2147483647", "-000001"}, QStringList{"000000", "000000"}}) {
        Fixture fixture(entries);
        const WeeklyTotalsChart& chart = fixture.chart;
        QVERIFY(chart.rect().contains(QPoint(1, chart.zeroLineY())));
        for (int i = 0; i < int(chart.bars().size()); ++i) {
            const QRect bar = chart.barRect(i);
            QVERIFY2(bar.isEmpty() == (chart.bars()[i].value == 0), qPrintable(entries.join(',')));
            QVERIFY2(bar.isEmpty() || chart.rect().contains(bar), qPrintable(entries.join(',')));
            QVERIFY(bar.isEmpty() || bar.bottom() < chart.zeroLineY() ||
                    bar.top() > chart.zeroLineY());
        }
    }
}

void TestWeeklyTotalsChart::paintsWhatItReports() {
    Fixture fixture({"000300", "-000100", "000000", "000150"});
    WeeklyTotalsChart& chart = fixture.chart;
    const QImage image = chart.grab().toImage();
    for (int i = 0; i < int(chart.bars().size()); ++i) {
        const QRect bar = chart.barRect(i);
        const int x =
            chart.barRect(0).left() + i * (WeeklyTotalsChart::barWidth + WeeklyTotalsChart::barGap);
        QCOMPARE(image.pixelColor(x, chart.zeroLineY()), black);
        if (bar.isEmpty())
            continue;
        for (const QPoint& corner : {bar.topLeft(), bar.bottomRight()})
            QCOMPARE(image.pixelColor(corner), maroon);
        const int beyond = bar.top() > chart.zeroLineY() ? bar.bottom() + 1 : bar.top() - 1;
        QVERIFY(image.pixelColor(bar.left(), beyond) != maroon);
        QVERIFY(image.pixelColor(bar.right() + 1, bar.center().y()) != maroon); // the gap
    }
}

void TestWeeklyTotalsChart::captions_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("weeks");
    QTest::addColumn<QString>("average");
    QTest::addColumn<QString>("summary");

    QTest::newRow("empty list") << QStringList{} << "No weeks yet"
                                << ""
                                << "No weeks yet";
    QTest::newRow("only text") << QStringList{"x", ""} << "No weeks yet"
                               << ""
                               << "No weeks yet";
    QTest::newRow("one entry") << QStringList{"000412"} << "Last week"
                               << "avg 000412"
                               << "Last week, avg 000412";
    QTest::newRow("text not counted") << QStringList{"000100", "n/a", "000200"} << "Last 2 weeks"
                                      << "avg 000150"
                                      << "Last 2 weeks, avg 000150";
    QTest::newRow("rounds down") << QStringList{"000100", "000200", "000301"} << "Last 3 weeks"
                                 << "avg 000200"
                                 << "Last 3 weeks, avg 000200";
    QTest::newRow("half rounds up") << QStringList{"000001", "000002"} << "Last 2 weeks"
                                    << "avg 000002"
                                    << "Last 2 weeks, avg 000002";
    QTest::newRow("negative half rounds away from zero")
        << QStringList{"-000001", "-000002"} << "Last 2 weeks"
        << "avg -000002"
        << "Last 2 weeks, avg -000002";
    QTest::newRow("seven digits") << QStringList{"1000040", "1000040"} << "Last 2 weeks"
                                  << "avg 1000040"
                                  << "Last 2 weeks, avg 1000040";
    QTest::newRow("no overflow") << QStringList{"2147483647", "2147483647"} << "Last 2 weeks"
                                 << "avg 2147483647"
                                 << "Last 2 weeks, avg 2147483647";
}

void TestWeeklyTotalsChart::captions() {
    QFETCH(QStringList, entries);
    QFETCH(QString, weeks);
    QFETCH(QString, average);
    QFETCH(QString, summary);
    Fixture fixture(entries);
    QCOMPARE(fixture.chart.weeksText(), weeks);
    QCOMPARE(fixture.chart.averageText(), average);
    QCOMPARE(fixture.chart.summaryText(), summary);
}

void TestWeeklyTotalsChart::averageOfTheWeeksShown() {
    // Weeks that scrolled off the left do not count.
    Fixture fixture(scoreTexts(1, 300));
    const int fit = fixture.chart.capacity();
    const int sum = (300 - fit + 1 + 300) * fit / 2;
    const int average = (2 * sum + fit) / (2 * fit);
    QCOMPARE(fixture.chart.summaryText(),
             QStringLiteral("Last %1 weeks, avg %2").arg(fit).arg(average, 6, 10, QChar('0')));
}

void TestWeeklyTotalsChart::toolTipNamesTheWeek() {
    Fixture fixture({"000100", "junk", "-000020", "$1C2"});
    WeeklyTotalsChart& chart = fixture.chart;
    QCOMPARE(chart.barToolTip(0), QStringLiteral("Week 1 of 4: 000100"));
    QCOMPARE(chart.barToolTip(1), QStringLiteral("Week 3 of 4: -000020"));
    QCOMPARE(chart.barToolTip(2), QStringLiteral("Week 4 of 4: 000450"));

    // The whole column of a bar finds it, above or below the zero line, but not past the last.
    const QRect bar = chart.barRect(2);
    QCOMPARE(chart.barAt(QPoint(bar.left(), chart.zeroLineY() + 2)), 2);
    QCOMPARE(chart.barAt(QPoint(bar.right() + 1, bar.top())), 2); // the gap after it
    QCOMPARE(chart.barAt(QPoint(bar.right() + 2, bar.bottom())), -1);
    QCOMPARE(chart.barAt(QPoint(bar.left(), 0)), -1); // the caption band

    // Outside the bars the hint event is passed on, so no tooltip shows.
    QHelpEvent past(QEvent::ToolTip, QPoint(chart.width() - 10, bar.bottom()),
                    chart.mapToGlobal(QPoint(chart.width() - 10, bar.bottom())));
    QApplication::sendEvent(&chart, &past);
    QVERIFY(!past.isAccepted());
    QVERIFY(!QToolTip::isVisible());
}

void TestWeeklyTotalsChart::hoverShowsTheToolTip() {
    // The pause comes from the application's style (set up above), as the window's does.
    Fixture fixture({"000100", "000200", "000450"});
    WeeklyTotalsChart& chart = fixture.chart;
    chart.show();
    QVERIFY(QTest::qWaitForWindowActive(&chart));

    QTest::mouseMove(&chart, chart.barRect(2).center());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Week 3 of 3: 000450"));

    QTest::mouseMove(&chart, chart.barRect(0).center());
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Week 1 of 3: 000100"));

    QTest::mouseMove(&chart, QPoint(chart.width() - 10, chart.zeroLineY() - 2));
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestWeeklyTotalsChart::followsTheListsOperations() {
    // The window's own model, changed as Calculate, Delete and the popup menu do.
    vimtally::WeeklyTotals totals{{"000100", "oops"}, 100};
    WeeklyTotalsModel model(totals);
    WeeklyTotalsChart chart;
    chart.resize(chart.sizeHint());
    chart.setModel(&model);
    QSignalSpy changed(&chart, &WeeklyTotalsChart::barsChanged);
    QCOMPARE(chart.summaryText(), QStringLiteral("Last week, avg 000100"));

    totals.addWeek("000300", 300);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(chart.bars().back(), (ChartBar{2, 300}));
    QCOMPARE(chart.summaryText(), QStringLiteral("Last 2 weeks, avg 000200"));
    QCOMPARE(chart.barToolTip(1), QStringLiteral("Week 3 of 3: 000300"));

    totals.removeWeek(0);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(chart.bars(), (std::vector<ChartBar>{{1, 300}}));
    QCOMPARE(chart.barToolTip(0), QStringLiteral("Week 2 of 2: 000300"));

    totals.clear();
    QCOMPARE(changed.count(), 3);
    QVERIFY(chart.bars().empty());
    QCOMPARE(chart.summaryText(), QStringLiteral("No weeks yet"));
    QCOMPARE(description(chart), QStringLiteral("No weeks yet"));

    // A change that leaves the bars as they were repaints nothing.
    totals.clear();
    QCOMPARE(changed.count(), 3);
}

void TestWeeklyTotalsChart::followsAnyModelChange() {
    Fixture fixture({"000100", "000200"});
    WeeklyTotalsChart& chart = fixture.chart;
    QStringListModel& model = fixture.model;

    model.setData(model.index(0), QStringLiteral("text now"));
    QCOMPARE(fixture.rows(), QList<int>{1});
    model.moveRows({}, 1, 1, {}, 0);
    QCOMPARE(fixture.rows(), QList<int>{0});
    model.setStringList({"000050"});
    QCOMPARE(fixture.values(), QList<int>{50});

    // Another model takes over; the first no longer reaches the chart.
    QStringListModel other({"000070", "000080"});
    chart.setModel(&other);
    QCOMPARE(fixture.values(), (QList<int>{70, 80}));
    model.setStringList({"000999"});
    QCOMPARE(fixture.values(), (QList<int>{70, 80}));

    // A model that goes away leaves an empty chart.
    auto gone = std::make_unique<QStringListModel>(QStringList{"000010"});
    chart.setModel(gone.get());
    QCOMPARE(fixture.values(), QList<int>{10});
    gone.reset();
    QVERIFY(chart.bars().empty());
    QCOMPARE(chart.model(), nullptr);
}

void TestWeeklyTotalsChart::accessibleNameAndText() {
    Fixture fixture({"000400", "000424"});
    WeeklyTotalsChart& chart = fixture.chart;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&chart);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Weekly totals chart"));
    QCOMPARE(accessible->text(QAccessible::Description),
             QStringLiteral("Last 2 weeks, avg 000412"));

    fixture.model.insertRows(2, 1);
    fixture.model.setData(fixture.model.index(2), QStringLiteral("000700"));
    QCOMPARE(description(chart), QStringLiteral("Last 3 weeks, avg 000508"));
    fixture.model.removeRows(0, 3);
    QCOMPARE(description(chart), QStringLiteral("No weeks yet"));
}

QTEST_MAIN(TestWeeklyTotalsChart)
#include "tst_weekly_totals_chart.moc"
