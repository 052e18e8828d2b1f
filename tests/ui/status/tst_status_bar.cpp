/*
 * Tests the status bar through its public interface: where its panels lie, what it repaints, which
 * pixels it draws, when it signals and how its size grip drags a window. Each test makes a bar of
 * its own, so the tests share nothing but the constant panel widths. Repaints and the resize are
 * waited for, as they may come later than the call that causes them.
 */
#include "ui/status/status_bar.h"

#include <QImage>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QTest>

using namespace vimtally;

namespace {

// The last width, 60, is not what the tests expect to see: the last panel has to run to the bar's
// end.
const QList<int> windowPanelWidths{200, 170, 151, 60};

// Records what the bar repaints, so tests can see which panels a change touched.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

void setUpLikeTheWindow(StatusBar& bar, int width) {
    bar.setPanelWidths(windowPanelWidths);
    bar.setBorderWidth(4);
    bar.resize(width, 48);
}

// The limit lies below the other colours the pixel test expects: its background (219, 226, 166)
// has a grey value of 214, the bevel's grey 128 and its white 255.
bool isDark(QRgb pixel) {
    return qGray(pixel) < 100;
}

} // namespace

class TestStatusBar : public QObject {
    Q_OBJECT

private slots:
    void panelGeometry_data();
    void panelGeometry();
    void sameTextDoesNotRepaint();
    void paintsSunkenPanelsWithTextLeftAndCentred();
    void propertiesSignalOnlyOnChange();
    void sizeGripResizesTheWindow();
};

// A left edge is the sum of the widths before it: panel 3 starts at 200 + 170 + 151 = 521. In a
// bar 800 wide it gets 800 - 521 = 279; at 500 that would be -21, so the expected width is 0. The
// height is 48 less a border of 4 above and below, 40.
void TestStatusBar::panelGeometry_data() {
    QTest::addColumn<int>("barWidth");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("1169 panel 0") << 1169 << 0 << QRect(0, 4, 200, 40);
    QTest::newRow("1169 panel 1") << 1169 << 1 << QRect(200, 4, 170, 40);
    QTest::newRow("1169 panel 2") << 1169 << 2 << QRect(370, 4, 151, 40);
    QTest::newRow("1169 last runs to the end") << 1169 << 3 << QRect(521, 4, 648, 40);
    QTest::newRow("800 panel 2") << 800 << 2 << QRect(370, 4, 151, 40);
    QTest::newRow("800 last runs to the end") << 800 << 3 << QRect(521, 4, 279, 40);
    QTest::newRow("narrower than the panels") << 500 << 3 << QRect(521, 4, 0, 40);
    QTest::newRow("no such panel") << 1169 << 4 << QRect();
}

void TestStatusBar::panelGeometry() {
    QFETCH(int, barWidth);
    QFETCH(int, index);
    QFETCH(QRect, expected);
    StatusBar bar;
    setUpLikeTheWindow(bar, barWidth);
    QCOMPARE(bar.panelRect(index), expected);
}

void TestStatusBar::sameTextDoesNotRepaint() {
    StatusBar bar;
    setUpLikeTheWindow(bar, 1169);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Attached only once the window is exposed, so that painting before then is not taken for a
    // result of the text change.
    PaintRecorder recorder(&bar);

    bar.setPanelText(1, "   12/16/26");
    QTRY_VERIFY(!recorder.painted.isEmpty());
    QVERIFY(bar.panelRect(1).contains(recorder.painted.boundingRect()));
    QCOMPARE(bar.panelText(1), QString("   12/16/26"));

    // The same text again must mark nothing dirty: a later repaint of panel 0 flushes any
    // pending update, and panel 1 must not be part of it.
    recorder.painted = QRegion();
    bar.setPanelText(1, "   12/16/26");
    bar.update(bar.panelRect(0));
    QTRY_VERIFY(!recorder.painted.isEmpty());
    QVERIFY(!recorder.painted.intersects(bar.panelRect(1)));

    // Out-of-range panels are ignored rather than painted.
    bar.setPanelText(7, "x");
    QCOMPARE(bar.panelText(7), QString());
}

void TestStatusBar::paintsSunkenPanelsWithTextLeftAndCentred() {
    StatusBar bar;
    setUpLikeTheWindow(bar, 800);
    const QColor light(219, 226, 166);
    bar.setColor(light);
    bar.setPanelText(1, "HHHH");
    bar.setPanelText(2, QString(60, QChar('H'))); // far wider than its panel
    const QImage image = bar.grab().toImage();

    const QRect panel = bar.panelRect(1);
    // right() and bottom() name the last pixel inside a QRect: panel 1, 170 wide from 200, has its
    // white edges at x 369 and y 43.
    QCOMPARE(image.pixelColor(panel.left() + 10, panel.top()), QColor(128, 128, 128));
    QCOMPARE(image.pixelColor(panel.left(), panel.top() + 10), QColor(128, 128, 128));
    QCOMPARE(image.pixelColor(panel.left() + 10, panel.bottom()), QColor(Qt::white));
    QCOMPARE(image.pixelColor(panel.right(), panel.top() + 10), QColor(Qt::white));
    QCOMPARE(image.pixelColor(panel.right() - 2, panel.top() + 2), light);
    QCOMPARE(image.pixelColor(bar.width() / 2, 1), light);
    // The last panel's bevel closes at the bar's right end.
    QCOMPARE(image.pixelColor(bar.width() - 1, bar.panelRect(3).top() + 2), QColor(Qt::white));

    // A null QRect joined with another gives the other, so the box starts at the first dark pixel.
    // The loops leave out the panel's outermost pixels, where the bevel lies.
    QRect ink;
    for (int y = panel.top() + 1; y < panel.bottom(); ++y)
        for (int x = panel.left() + 1; x < panel.right(); ++x)
            if (isDark(image.pixel(x, y)))
                ink |= QRect(x, y, 1, 1);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.left() - panel.left() <= 6, "text is not at the panel's left");
    QVERIFY2(qAbs(ink.center().y() - panel.center().y()) <= 2, "text is not centred");

    // Text too wide for its panel stays inside it.
    const QRect next = bar.panelRect(3);
    // Panel 3 is given no text, so dark pixels in its first columns would come from the 60 letters
    // of panel 2, which is only 151 wide.
    for (int y = next.top() + 1; y < next.bottom(); ++y)
        for (int x = next.left() + 1; x < next.left() + 40; ++x)
            QVERIFY2(!isDark(image.pixel(x, y)), "text spilled into the next panel");
}

// The counts of 1 also need a new bar to start with another colour and border width: setting a
// value equal to the default would not signal.
void TestStatusBar::propertiesSignalOnlyOnChange() {
    StatusBar bar;
    QSignalSpy colorSpy(&bar, &StatusBar::colorChanged);
    QSignalSpy borderSpy(&bar, &StatusBar::borderWidthChanged);
    bar.setColor(QColor(219, 226, 166));
    bar.setColor(QColor(219, 226, 166));
    bar.setBorderWidth(4);
    bar.setBorderWidth(4);
    QCOMPARE(colorSpy.count(), 1);
    QCOMPARE(colorSpy.at(0).at(0).value<QColor>(), QColor(219, 226, 166));
    QCOMPARE(bar.color(), QColor(219, 226, 166));
    QCOMPARE(borderSpy.count(), 1);
    QCOMPARE(bar.borderWidth(), 4);
}

void TestStatusBar::sizeGripResizesTheWindow() {
    QWidget window;
    window.resize(600, 300);
    auto* bar = new StatusBar(&window);
    bar->setPanelWidths(windowPanelWidths);
    bar->setBorderWidth(4);
    bar->setGeometry(0, 252, 600, 48);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto* grip = bar->findChild<QSizeGrip*>();
    QVERIFY(grip);
    QVERIFY(grip->isVisible());
    const QRect gripInBar(grip->mapTo(bar, QPoint()), grip->size());
    QVERIFY(bar->panelRect(3).contains(gripInBar));
    QVERIFY(bar->width() - gripInBar.right() <= 4);

    const QPoint local = grip->rect().center();
    // Dragging the grip by (40, 30) has to grow the top-level window, not just the bar that holds
    // the grip: 600 + 40 by 300 + 30.
    QTest::mousePress(grip, Qt::LeftButton, {}, local);
    QTest::mouseMove(grip, local + QPoint(40, 30));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, local + QPoint(40, 30));
    QTRY_COMPARE(window.size(), QSize(640, 330));
}

QTEST_MAIN(TestStatusBar)
#include "tst_status_bar.moc"
