#include "record/sheet.h"
#include "ui/chart/weekly_totals_chart.h"
#include "ui/controls/bevel_frame.h"
#include "ui/controls/color_button.h"
#include "ui/controls/rect_shape.h"
#include "ui/help/adjustor.h"
#include "ui/help/adjustor_arrow.h"
#include "ui/help/scrolling_credits.h"
#include "ui/sheet/sheet_widget.h"
#include "ui/status/status_bar.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

using namespace vimtally;

namespace {

const QColor underneath(1, 2, 3);

QImage renderAt(QWidget& widget, int ratio) {
    QImage image(widget.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(underneath);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    image.setDevicePixelRatio(1);
    return image;
}

// The holder's drawing at twice the density against the normal one, each pixel against the one
// it doubles: empty when every line and bevel is drawn at twice the size, neither blurred nor
// shifted; else the first pixel that differs and how many do. Only within `area` when given.
QString differences(QWidget& holder, QRect area = {}) {
    const QImage normal = renderAt(holder, 1);
    const QImage dense = renderAt(holder, 2);
    if (area.isEmpty())
        area = holder.rect();
    int count = 0;
    QString first;
    for (int y = 2 * area.top(); y <= 2 * area.bottom() + 1; ++y)
        for (int x = 2 * area.left(); x <= 2 * area.right() + 1; ++x)
            if (dense.pixel(x, y) != normal.pixel(x / 2, y / 2) && !count++)
                first = QStringLiteral("(%1, %2) is %3, not %4")
                            .arg(x)
                            .arg(y)
                            .arg(QColor(dense.pixel(x, y)).name(),
                                 QColor(normal.pixel(x / 2, y / 2)).name());
    return count ? QStringLiteral("%1 pixels differ, first %2").arg(count).arg(first) : QString();
}

// Each control stands away from its window's corner, as on a page: a pen's line may land
// differently there than at the corner.
struct Holder {
    QWidget window;
    template <class Control, class... Args> Control* place(QSize size, Args&&... args) {
        window.resize(size + QSize(12, 10));
        auto* control = new Control(std::forward<Args>(args)..., &window);
        control->setGeometry(QRect(QPoint(7, 5), size));
        return control;
    }
};

} // namespace

// Our controls draw their lines and bevels in whole pixels, so on a screen of twice the density
// (QT_SCALE_FACTOR=2) they come out twice as wide and as sharp. Text is left out: it is drawn
// finer there, as it should be.
class TestHighDensity : public QObject {
    Q_OBJECT

private slots:
    void bevelsAndOutlines();
    void colorButton();
    void statusBarPanels();
    void helpTextBorder();
    void adjustorPanelAndArrows();
    void sheetFrameGridAndCurrentCell();
    void weeklyTotalsChart();
};

void TestHighDensity::bevelsAndOutlines() {
    Holder frame;
    frame.place<BevelFrame>({80, 60});
    QCOMPARE(differences(frame.window), QString());
    Holder shape;
    shape.place<RectShape>({30, 20});
    QCOMPARE(differences(shape.window), QString());
}

void TestHighDensity::colorButton() {
    Holder holder;
    auto* button = holder.place<ColorButton>({60, 25});
    QCOMPARE(differences(holder.window), QString());
    button->setDown(true);
    QCOMPARE(differences(holder.window), QString());
    // With the keyboard focus, the dotted rectangle inside the bevel.
    holder.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&holder.window));
    button->setFocus();
    QVERIFY(button->hasFocus());
    QCOMPARE(differences(holder.window), QString());
}

void TestHighDensity::statusBarPanels() {
    Holder holder;
    auto* bar = holder.place<StatusBar>({300, 40});
    bar->setBorderWidth(4);
    bar->setPanelWidths({100, 80, 60});
    // The sizing grip is the platform's and drawn its own way.
    for (QWidget* grip : bar->findChildren<QWidget*>())
        grip->hide();
    QCOMPARE(differences(holder.window), QString());
}

void TestHighDensity::helpTextBorder() {
    Holder holder;
    holder.place<ScrollingCredits>({100, 80});
    QCOMPARE(differences(holder.window), QString());
}

void TestHighDensity::adjustorPanelAndArrows() {
    Holder holder;
    auto* adjustor = holder.place<Adjustor>({70, 40});
    // The number box is the platform's line editor.
    adjustor->findChild<QLineEdit*>()->hide();
    QCOMPARE(differences(holder.window), QString());
    // An arrow shows its edge while the pointer is over it, sunken while held down.
    Holder single;
    auto* arrow = single.place<AdjustorArrow>({14, 16}, AdjustorArrow::Direction::Down);
    QCOMPARE(differences(single.window), QString());
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QCoreApplication::sendEvent(arrow, &enter);
    QCOMPARE(differences(single.window), QString());
    QTest::mousePress(arrow, Qt::LeftButton);
    QCOMPARE(differences(single.window), QString());
}

void TestHighDensity::sheetFrameGridAndCurrentCell() {
    Sheet sheet(4, 4);
    sheet.setSelection({2, 2}, {2, 2});
    Holder holder;
    auto* view = holder.place<SheetWidget>({400, 140}, sheet);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QCOMPARE(differences(holder.window), QString());

    // The keyboard's cursor, on the first item's Monday once Tab brings the keyboard in.
    sheet.setCell(0, 1, "Item");
    holder.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&holder.window));
    view->clearFocus(); // the window gave it the focus on showing, not the keyboard
    const QImage before = renderAt(holder.window, 1);
    view->setFocus(Qt::TabFocusReason);
    QVERIFY(renderAt(holder.window, 1) != before);
    // The item's name is text, left out.
    const QRect cursorCell = view->cellRect({1, 1}).adjusted(-1, -1, 1, 1);
    QCOMPARE(differences(holder.window,
                         cursorCell.translated(view->viewport()->mapTo(&holder.window, QPoint()))),
             QString());
}

void TestHighDensity::weeklyTotalsChart() {
    QStandardItemModel model;
    for (const int value : {300, -100, 0, 150}) {
        auto* item = new QStandardItem;
        item->setData(value, Qt::UserRole);
        model.appendRow(item);
    }
    Holder holder;
    auto* chart = holder.place<WeeklyTotalsChart>({218, 120});
    chart->setModel(&model);
    chart->setBarColor(Qt::blue); // no text edge here blends to it, unlike dark red
    // Its bands and scale labels are text: the rows from the largest bar's top to the most
    // negative's bottom hold the zero line, the scale lines, the bars and the newest's column.
    const QImage normal = chart->grab().toImage();
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < normal.height(); ++y)
        for (int x = 0; x < normal.width(); ++x)
            if (normal.pixelColor(x, y) == chart->barColor()) {
                top = top < 0 ? y : top;
                bottom = y;
            }
    QVERIFY(bottom - top > 20);
    const QRect bars(chart->x(), chart->y() + top, chart->width(), bottom - top + 1);
    QCOMPARE(differences(holder.window, bars), QString());
}

QTEST_MAIN(TestHighDensity)
#include "tst_high_density.moc"
