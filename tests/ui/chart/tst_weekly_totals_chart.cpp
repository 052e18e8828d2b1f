#include "record/weekly_totals.h"
#include "ui/chart/weekly_totals_chart.h"
#include "ui/pages/fonts.h"
#include "ui/weekly_totals_model.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QProxyStyle>
#include <QStandardItemModel>
#include <QTest>
#include <QToolTip>
#include <memory>

using namespace vimtally;

namespace {

// Colours of the test's own, each told apart from the others in the drawing.
const QColor frame(0, 0, 0);
const QColor titleBand(200, 190, 120);
const QColor plot(230, 230, 230);
const QColor bar(128, 0, 0);
const QColor newestBar(255, 0, 255);
const QColor scale(0, 0, 255);
const QColor average(255, 255, 0);

// The chart at its designed size and font, showing the window's own model.
struct Fixture {
    explicit Fixture(std::vector<std::string> entries = {}) : totals(std::move(entries), 0) {
        chart.setFont(designFont(QStringLiteral("Arial Black"), 16));
        chart.resize(chart.sizeHint());
        chart.setFrameColor(frame);
        chart.setTitleBandColor(titleBand);
        chart.setPlotColor(plot);
        chart.setBarColor(bar);
        chart.setNewestBarColor(newestBar);
        chart.setScaleColor(scale);
        chart.setAverageColor(average);
        chart.setValueRole(WeeklyTotalsModel::ValueRole);
        chart.setModel(&model);
    }

    WeeklyTotals totals;
    WeeklyTotalsModel model{totals};
    WeeklyTotalsChart chart;
};

std::vector<std::string> scoreTexts(int first, int last) {
    std::vector<std::string> texts;
    for (int value = first; value <= last; ++value)
        texts.push_back(QString::asprintf("%.6d", value).toStdString());
    return texts;
}

struct DrawnBar {
    QRect rect;
    QColor color;
};

// What the chart painted, read back from its pixels: the rows of the plot's background (seen
// at the left, beside the bars), the zero line (the plot's row of the frame's colour) and the
// bars on it, left to right.
struct Drawing {
    explicit Drawing(QWidget& chart) : image(chart.grab().toImage()) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(2, y) != plot)
                continue;
            plotTop = plotTop < 0 ? y : plotTop;
            plotBottom = y;
            int lineDots = 0;
            for (int x = 0; x < image.width(); ++x)
                lineDots += image.pixelColor(x, y) == frame;
            if (lineDots > image.width() / 2)
                zeroY = y;
        }
        for (int x = 0; x < image.width(); ++x) {
            QRect column;
            QColor color;
            for (int y = plotTop; y >= 0 && y <= plotBottom; ++y) {
                const QColor here = image.pixelColor(x, y);
                if (here == bar || here == newestBar) {
                    column |= QRect(x, y, 1, 1);
                    color = here;
                }
            }
            if (column.isEmpty())
                continue;
            if (!bars.isEmpty() && bars.last().rect.right() == x - 1 && bars.last().color == color)
                bars.last().rect |= column;
            else
                bars.append({column, color});
        }
        // A bar stands on the zero line or hangs from it; text in a bar's colour does not.
        bars.removeIf([this](const DrawnBar& drawn) {
            return zeroY < 0 || (drawn.rect.bottom() != zeroY - 1 && drawn.rect.top() != zeroY + 1);
        });
    }

    QList<int> widths() const {
        QList<int> widths;
        for (const DrawnBar& drawn : bars)
            widths << drawn.rect.width();
        return widths;
    }
    // Pixels of a colour near `color` inside `area`, as antialiased text leaves them.
    int pixelsLike(const QColor& color, QRect area) const {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor here = image.pixelColor(x, y);
                count += std::abs(here.red() - color.red()) +
                             std::abs(here.green() - color.green()) +
                             std::abs(here.blue() - color.blue()) <
                         120;
            }
        return count;
    }

    QImage image;
    int plotTop = -1;
    int plotBottom = -1;
    int zeroY = -1;
    QList<DrawnBar> bars;
};

QString spokenSummary(QWidget& chart) {
    return QAccessible::queryAccessibleInterface(&chart)->text(QAccessible::Description);
}

// The tooltip a pause of the pointer at `point` brings up, or nothing.
QString toolTipAt(QWidget& chart, QPoint point) {
    QHelpEvent hint(QEvent::ToolTip, point, chart.mapToGlobal(point));
    QApplication::sendEvent(&chart, &hint);
    return hint.isAccepted() ? QToolTip::text() : QString();
}

QStringList toolTipsOfTheBars(Fixture& fixture) {
    QStringList tips;
    for (const DrawnBar& drawn : Drawing(fixture.chart).bars)
        tips << toolTipAt(fixture.chart, drawn.rect.center());
    return tips;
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

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestWeeklyTotalsChart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void barsOfAList_data();
    void barsOfAList();
    void barWidths_data();
    void barWidths();
    void newestWeekStandsOut();

    void heightsShareOneScale_data();
    void heightsShareOneScale();
    void negativesHangBelowTheZeroLine();
    void extremesStayInsideThePlot();
    void scaleLinesAndLabels();

    void summary_data();
    void summary();
    void averageOfTheWeeksShown();

    void toolTipCoversTheColumn();
    void hoverShowsTheToolTip();

    void followsTheListsOperations();
    void followsAnyModelOnItsValueRole();
    void repaintsOnlyWhenTheBarsChange();
    void accessibleName();
};

void TestWeeklyTotalsChart::initTestCase() {
    installFontSubstitutes();
    QApplication::setStyle(new QuickHintStyle);
}

// The model's value role decides which entries are weeks: text has no bar and takes no place.
void TestWeeklyTotalsChart::barsOfAList_data() {
    QTest::addColumn<std::vector<std::string>>("entries");
    QTest::addColumn<QStringList>("toolTips");

    QTest::newRow("empty list") << std::vector<std::string>{} << QStringList{};
    QTest::newRow("one entry") << std::vector<std::string>{"000150"}
                               << QStringList{"Week 1 of 1: 000150"};
    QTest::newRow("negatives, zero and seven digits")
        << std::vector<std::string>{"-000020", "000000", "1000040"}
        << QStringList{"Week 1 of 3: -000020", "Week 3 of 3: 1000040"}; // zero: no bar to point at
    QTest::newRow("text skipped") << std::vector<std::string>{"000100", "junk", "",
                                                              "42 ",    "  42", "$1C2"}
                                  << QStringList{"Week 1 of 6: 000100", "Week 5 of 6: 000042",
                                                 "Week 6 of 6: 000450"};
    QTest::newRow("nothing but text") << std::vector<std::string>{"a", "", " "} << QStringList{};
}

void TestWeeklyTotalsChart::barsOfAList() {
    QFETCH(std::vector<std::string>, entries);
    QFETCH(QStringList, toolTips);
    Fixture fixture(entries);
    QCOMPARE(toolTipsOfTheBars(fixture), toolTips);
}

// Few weeks get wide bars, many get narrow ones; the newest always ends at the same column,
// a side padding inside the outline.
void TestWeeklyTotalsChart::barWidths_data() {
    QTest::addColumn<int>("weeks");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("gap");
    QTest::newRow("1") << 1 << 1 << 24 << 8;
    QTest::newRow("5") << 5 << 5 << 24 << 8;
    QTest::newRow("10") << 10 << 10 << 15 << 5;
    QTest::newRow("26") << 26 << 26 << 6 << 2;
    QTest::newRow("52") << 52 << 52 << 3 << 1;
    QTest::newRow("300: the newest 52") << 300 << 52 << 3 << 1;
}

void TestWeeklyTotalsChart::barWidths() {
    QFETCH(int, weeks);
    QFETCH(int, shown);
    QFETCH(int, width);
    QFETCH(int, gap);
    Fixture fixture(scoreTexts(1, weeks));
    const Drawing drawing(fixture.chart);
    QCOMPARE(drawing.widths(), QList<int>(shown, width));
    for (int i = 1; i < shown; ++i)
        QCOMPARE(drawing.bars[i].rect.left() - drawing.bars[i - 1].rect.right() - 1, gap);
    const int plotRight = fixture.chart.width() - 1 - 1 - 4;
    QCOMPARE(drawing.bars.last().rect.right(), plotRight);
    QVERIFY(drawing.bars.first().rect.left() > 4); // inside the plot
    QCOMPARE(toolTipAt(fixture.chart, drawing.bars.first().rect.center()),
             QStringLiteral("Week %1 of %2: %3")
                 .arg(weeks - shown + 1)
                 .arg(weeks)
                 .arg(weeks - shown + 1, 6, 10, QChar('0')));
}

// The newest week's bar has a colour of its own, in a column of the title band's colour, and
// its value stands under it; the newest is the newest number, whatever text follows it.
void TestWeeklyTotalsChart::newestWeekStandsOut() {
    for (const auto& entries : {std::vector<std::string>{"000100", "000300", "000050"},
                                std::vector<std::string>{"000100", "000300", "000050", "n/a"}}) {
        Fixture fixture(entries);
        const Drawing drawing(fixture.chart);
        QCOMPARE(drawing.bars.size(), 3);
        QCOMPARE(drawing.bars[0].color, bar);
        QCOMPARE(drawing.bars[1].color, bar);
        const QRect newest = drawing.bars[2].rect;
        QCOMPARE(drawing.bars[2].color, newestBar);
        QCOMPARE(toolTipAt(fixture.chart, newest.center()),
                 QStringLiteral("Week 3 of %1: 000050").arg(entries.size()));
        QCOMPARE(drawing.image.pixelColor(newest.center().x(), newest.top() - 2), titleBand);
        QCOMPARE(drawing.image.pixelColor(newest.left() - 1, newest.center().y()), titleBand);
        QCOMPARE(drawing.image.pixelColor(drawing.bars[1].rect.left() - 1, newest.center().y()),
                 plot);
        const QRect underIt(newest.left() - 30, drawing.plotBottom + 2, newest.width() + 30,
                            fixture.chart.height() - drawing.plotBottom - 4);
        QVERIFY(drawing.pixelsLike(newestBar, underIt) > 20);
    }
}

void TestWeeklyTotalsChart::heightsShareOneScale_data() {
    QTest::addColumn<QList<int>>("values");
    QTest::newRow("score texts") << QList<int>{400, 200, 100, 300};
    QTest::newRow("a million") << QList<int>{500, 1000000, 250000};
    QTest::newRow("one entry") << QList<int>{150};
}

void TestWeeklyTotalsChart::heightsShareOneScale() {
    QFETCH(QList<int>, values);
    std::vector<std::string> entries;
    for (int value : values)
        entries.push_back(std::to_string(value));
    Fixture fixture(entries);
    const Drawing drawing(fixture.chart);
    QCOMPARE(drawing.bars.size(), values.size());
    const int largest = *std::max_element(values.begin(), values.end());
    const int room = drawing.bars[values.indexOf(largest)].rect.height();
    QVERIFY2(room >= 40, qPrintable(QString::number(room)));

    for (int i = 0; i < values.size(); ++i) {
        const QRect drawn = drawing.bars[i].rect;
        QCOMPARE(drawn.bottom(), drawing.zeroY - 1); // standing on the zero line
        const double expected = double(values[i]) * room / largest;
        QVERIFY2(std::abs(drawn.height() - std::max(1.0, expected)) <= 0.5 + 1e-9,
                 qPrintable(
                     QStringLiteral("bar %1: %2 for %3").arg(i).arg(drawn.height()).arg(expected)));
    }
}

void TestWeeklyTotalsChart::negativesHangBelowTheZeroLine() {
    Fixture mixed({"000300", "-000100", "000000", "000001"});
    const Drawing drawing(mixed.chart);
    QCOMPARE(drawing.bars.size(), 3); // the zero week is only the line
    const QRect gain = drawing.bars[0].rect;
    const QRect loss = drawing.bars[1].rect;
    const QRect tiny = drawing.bars[2].rect;
    QCOMPARE(gain.bottom(), drawing.zeroY - 1);
    QCOMPARE(loss.top(), drawing.zeroY + 1);
    QCOMPARE(tiny.height(), 1);
    QCOMPARE(tiny.bottom(), drawing.zeroY - 1);
    // Both sides share the plot in proportion, so one scale serves both.
    QVERIFY(std::abs(gain.height() - 3 * loss.height()) <= 2);
    QVERIFY(gain.top() > drawing.plotTop && loss.bottom() < drawing.plotBottom);

    // Only losses: the zero line goes up, and the bars hang from it in proportion.
    Fixture losses({"-000050", "-000100"});
    const Drawing hanging(losses.chart);
    QVERIFY(hanging.zeroY - hanging.plotTop < drawing.zeroY - drawing.plotTop);
    QCOMPARE(hanging.bars[0].rect.top(), hanging.zeroY + 1);
    QVERIFY(std::abs(hanging.bars[1].rect.height() - 2 * hanging.bars[0].rect.height()) <= 1);
}

void TestWeeklyTotalsChart::extremesStayInsideThePlot() {
    for (const auto& entries : {std::vector<std::string>{"2147483647", "-2147483648"},
                                std::vector<std::string>{"-2147483648", "000001"},
                                std::vector<std::string>{"2147483647", "-000001"},
                                std::vector<std::string>{"000000", "000000"}}) {
        Fixture fixture(entries);
        const Drawing drawing(fixture.chart);
        const auto zeros = std::count(entries.begin(), entries.end(), "000000");
        QCOMPARE(drawing.bars.size() + zeros, qsizetype(entries.size()));
        QVERIFY(drawing.zeroY > drawing.plotTop && drawing.zeroY < drawing.plotBottom);
        for (const DrawnBar& drawn : drawing.bars)
            QVERIFY2(drawn.rect.bottom() < drawing.zeroY || drawn.rect.top() > drawing.zeroY,
                     entries.front().c_str());
    }
}

// A dotted line marks the largest value drawn, its value above it at the left; the most
// negative gets one too, its value below. A plot of zeros has no scale.
void TestWeeklyTotalsChart::scaleLinesAndLabels() {
    Fixture mixed({"000450", "-000100", "000200"});
    const Drawing drawing(mixed.chart);
    const QRect top = drawing.bars[0].rect;
    const QRect bottom = drawing.bars[1].rect;
    // Dotted: every other pixel, left of the bars and in the gaps between them.
    const auto dotted = [&](int x, int y) {
        const QColor one = drawing.image.pixelColor(x, y);
        const QColor next = drawing.image.pixelColor(x + 1, y);
        return (one == scale && next == plot) || (one == plot && next == scale);
    };
    for (const int y : {top.top(), bottom.bottom()}) {
        QVERIFY(dotted(top.left() - 20, y));
        QVERIFY(dotted(top.right() + 2, y));
    }
    const QRect aboveTheLine(0, drawing.plotTop, top.left(), top.top() - drawing.plotTop);
    const QRect belowTheLine(0, bottom.bottom() + 1, bottom.left(),
                             drawing.plotBottom - bottom.bottom());
    QVERIFY(drawing.pixelsLike(scale, aboveTheLine) > 20);
    QVERIFY(drawing.pixelsLike(scale, belowTheLine) > 20);
    QVERIFY(spokenSummary(mixed.chart).endsWith(QStringLiteral("highest 000450, lowest -000100")));

    Fixture zeros({"000000"});
    const Drawing flat(zeros.chart);
    QCOMPARE(flat.pixelsLike(scale, QRect(0, flat.plotTop, flat.image.width(),
                                          flat.plotBottom - flat.plotTop + 1)),
             0);
}

// What a screen reader reads: the weeks shown, the newest, their average and the scale.
void TestWeeklyTotalsChart::summary_data() {
    QTest::addColumn<std::vector<std::string>>("entries");
    QTest::addColumn<QString>("summary");

    QTest::newRow("empty list") << std::vector<std::string>{} << "No weeks yet";
    QTest::newRow("only text") << std::vector<std::string>{"x", ""} << "No weeks yet";
    QTest::newRow("one entry") << std::vector<std::string>{"000412"}
                               << "Last week, newest 000412, avg 000412, highest 000412";
    QTest::newRow("text not counted") << std::vector<std::string>{"000100", "n/a", "000200", "n/a"}
                                      << "Last 2 weeks, newest 000200, avg 000150, highest 000200";
    QTest::newRow("rounds down") << std::vector<std::string>{"000100", "000200", "000301"}
                                 << "Last 3 weeks, newest 000301, avg 000200, highest 000301";
    QTest::newRow("half rounds up") << std::vector<std::string>{"000001", "000002"}
                                    << "Last 2 weeks, newest 000002, avg 000002, highest 000002";
    QTest::newRow("negative half rounds away from zero")
        << std::vector<std::string>{"-000001", "-000002"}
        << "Last 2 weeks, newest -000002, avg -000002, lowest -000002";
    QTest::newRow("zeros have no scale")
        << std::vector<std::string>{"000000"} << "Last week, newest 000000, avg 000000";
    QTest::newRow("no overflow")
        << std::vector<std::string>{"2147483647", "2147483647", "-2147483648"}
        << "Last 3 weeks, newest -2147483648, avg 715827882, highest 2147483647, "
           "lowest -2147483648";
}

void TestWeeklyTotalsChart::summary() {
    QFETCH(std::vector<std::string>, entries);
    QFETCH(QString, summary);
    Fixture fixture(entries);
    QCOMPARE(spokenSummary(fixture.chart), summary);
}

// Weeks that scrolled off the left do not count.
void TestWeeklyTotalsChart::averageOfTheWeeksShown() {
    Fixture fixture(scoreTexts(1, 300));
    const auto fit = int(Drawing(fixture.chart).bars.size());
    const int sum = (300 - fit + 1 + 300) * fit / 2;
    const int average = (2 * sum + fit) / (2 * fit);
    QCOMPARE(spokenSummary(fixture.chart),
             QStringLiteral("Last %1 weeks, newest 000300, avg %2, highest 000300")
                 .arg(fit)
                 .arg(average, 6, 10, QChar('0')));
}

// The whole column of a bar finds it, above or below the zero line, its gap included; the
// bands, the room left of the oldest bar and an empty chart have no tooltip.
void TestWeeklyTotalsChart::toolTipCoversTheColumn() {
    Fixture fixture({"000100", "-000020", "000450"});
    WeeklyTotalsChart& chart = fixture.chart;
    const Drawing drawing(chart);
    const QRect oldest = drawing.bars[0].rect;
    const QRect loss = drawing.bars[1].rect;
    const QString lossTip = QStringLiteral("Week 2 of 3: -000020");
    QCOMPARE(toolTipAt(chart, QPoint(loss.left(), drawing.plotTop)), lossTip);
    QCOMPARE(toolTipAt(chart, QPoint(loss.right(), drawing.plotBottom)), lossTip);
    QCOMPARE(toolTipAt(chart, QPoint(loss.left() - 1, loss.top())), lossTip);
    QCOMPARE(toolTipAt(chart, QPoint(loss.right() + 1, loss.top())),
             QStringLiteral("Week 3 of 3: 000450"));
    for (const QPoint& bare :
         {QPoint(oldest.left() - 9, drawing.zeroY), QPoint(loss.left(), drawing.plotTop - 2),
          QPoint(loss.left(), drawing.plotBottom + 2)})
        QCOMPARE(toolTipAt(chart, bare), QString());

    Fixture empty;
    QCOMPARE(toolTipAt(empty.chart, empty.chart.rect().center()), QString());
}

void TestWeeklyTotalsChart::hoverShowsTheToolTip() {
    // The pause comes from the application's style (set up above), as the window's does.
    Fixture fixture({"000100", "000200", "000450"});
    WeeklyTotalsChart& chart = fixture.chart;
    chart.show();
    QVERIFY(QTest::qWaitForWindowActive(&chart));
    const Drawing drawing(chart);

    QTest::mouseMove(&chart, drawing.bars[2].rect.center());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Week 3 of 3: 000450"));

    QTest::mouseMove(&chart, drawing.bars[0].rect.center());
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Week 1 of 3: 000100"));

    QTest::mouseMove(&chart, QPoint(3, drawing.zeroY - 2));
    QTRY_VERIFY(!QToolTip::isVisible());
}

// The window's own model, changed as Calculate, Delete and the popup menu do.
void TestWeeklyTotalsChart::followsTheListsOperations() {
    Fixture fixture({"000100", "oops"});
    WeeklyTotals& totals = fixture.totals;
    QCOMPARE(Drawing(fixture.chart).bars.size(), 1);

    totals.addWeek("000300", 300);
    QCOMPARE(spokenSummary(fixture.chart),
             QStringLiteral("Last 2 weeks, newest 000300, avg 000200, highest 000300"));
    QCOMPARE(toolTipsOfTheBars(fixture),
             (QStringList{"Week 1 of 3: 000100", "Week 3 of 3: 000300"}));

    totals.removeWeek(0);
    QCOMPARE(toolTipsOfTheBars(fixture), QStringList{"Week 2 of 2: 000300"});

    totals.clear();
    QVERIFY(Drawing(fixture.chart).bars.isEmpty());
    QCOMPARE(spokenSummary(fixture.chart), QStringLiteral("No weeks yet"));
}

// Any model will do: the chart reads ints from the role it is told, and follows every change.
void TestWeeklyTotalsChart::followsAnyModelOnItsValueRole() {
    constexpr int role = Qt::UserRole + 3;
    QStandardItemModel model;
    for (const QVariant& value : {QVariant(100), QVariant(200), QVariant(QStringLiteral("300"))}) {
        auto* item = new QStandardItem(QStringLiteral("shown"));
        item->setData(value, role);
        model.appendRow(item);
    }
    Fixture fixture;
    WeeklyTotalsChart& chart = fixture.chart;
    chart.setModel(&model);
    QCOMPARE(spokenSummary(chart), QStringLiteral("No weeks yet")); // nothing in its value role yet
    chart.setValueRole(role);
    QCOMPARE(toolTipsOfTheBars(fixture),
             (QStringList{"Week 1 of 3: 000100", "Week 2 of 3: 000200"}));

    model.setData(model.index(0, 0), QStringLiteral("text now"), role);
    QCOMPARE(toolTipsOfTheBars(fixture), QStringList{"Week 2 of 3: 000200"});
    model.setData(model.index(2, 0), 50, role);
    QCOMPARE(toolTipsOfTheBars(fixture),
             (QStringList{"Week 2 of 3: 000200", "Week 3 of 3: 000050"}));
    model.insertRow(2, model.takeRow(1));
    QCOMPARE(toolTipsOfTheBars(fixture),
             (QStringList{"Week 2 of 3: 000050", "Week 3 of 3: 000200"}));

    // Another model takes over; the first no longer reaches the chart.
    fixture.totals.loadEntries({"000070"});
    chart.setModel(&fixture.model);
    chart.setValueRole(WeeklyTotalsModel::ValueRole);
    model.setData(model.index(0, 0), 999, role);
    QCOMPARE(toolTipsOfTheBars(fixture), QStringList{"Week 1 of 1: 000070"});

    // A model that goes away leaves an empty chart.
    WeeklyTotals goneTotals{{"000010"}, 0};
    auto gone = std::make_unique<WeeklyTotalsModel>(goneTotals);
    chart.setModel(gone.get());
    QCOMPARE(Drawing(chart).bars.size(), 1);
    gone.reset();
    QVERIFY(Drawing(chart).bars.isEmpty());
    QCOMPARE(spokenSummary(chart), QStringLiteral("No weeks yet"));
    QCOMPARE(chart.model(), nullptr);
}

// The chart redraws when its bars change, and only then.
void TestWeeklyTotalsChart::repaintsOnlyWhenTheBarsChange() {
    Fixture fixture({"000100", "note"});
    fixture.chart.show();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.chart));
    PaintCounter counter(&fixture.chart);

    fixture.totals.addWeek("000200", 200);
    QTRY_VERIFY(counter.paints > 0);
    const int paints = counter.paints;
    fixture.totals.loadEntries({"000100", "note", "000200"}); // read again, as they were
    // A repaint asked for is a posted update: handling what is posted would paint it now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, paints);
}

void TestWeeklyTotalsChart::accessibleName() {
    Fixture fixture;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&fixture.chart);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Weekly totals chart"));
}

QTEST_MAIN(TestWeeklyTotalsChart)
#include "tst_weekly_totals_chart.moc"
