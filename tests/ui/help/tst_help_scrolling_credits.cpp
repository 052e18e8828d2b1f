/*
 * Checks how ScrollingCredits places, draws and moves its lines, mostly by calling step() directly
 * and reading scrollOffset() or a rendered image instead of waiting for time to pass. Geometry
 * tests load the real help text through HelpBox, while drawing tests put a line of pure red in a
 * small box and look for red pixels. Size, font and lines are set before setAnimate(true), because
 * the starting offset comes from the box's height and the text font's line height. The control
 * tests send wheel, mouse and key events and watch the box's child QTimer.
 */
#include "ui/help/help_text.h"
#include "ui/help/scrolling_credits.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using vimtally::ScrollingCredits;

class TestScrollingCredits : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls a slot with the suffix _data before the test it is named after, then runs that
    // test once for each row added there.
    void pointsToPixels_data();
    void pointsToPixels();
    void animateStartsBelowTheBox();
    void animateAgainRestartsFromBelow();
    void stepMovesUpOnePixel();
    void passRestartsBelowItsLength();
    void timerStepsAndStops();
    void intervalSetsTheTimerPeriod();
    void restingLinesAreCentredFromTheTop();
    void emptyLineTakesTheTextFontHeight();
    void wideLineIsCutOnBothSides();
    void scrollingTextEntersFromBelow();
    void borderAndBackground();
    void wheelScrollsByHand();
    void clickOrSpacePausesAndResumes();
};

namespace {

// The size is given in pixels, so the expected offsets do not depend on the screen's resolution.
// 16 px is what pixelSizeForPoints gives for 12 pt.
QFont textFont() {
    QFont font(QStringLiteral("Inter Black"));
    font.setPixelSize(16);
    return font;
}

// The tests' own measure of a line, which textLineHeight() must match. Offsets and pass lengths
// below are multiples of it, so a change in how the box measures a line has to be made here too.
int heightOfA(const QFont& font) {
    return QFontMetrics(font).boundingRect(QStringLiteral("A")).height();
}

// The limits leave out faint glyph edges: on white, a pixel half covered by pure red blends to
// about (255, 128, 128), and its green is over 90.
bool isRed(QRgb pixel) {
    return qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

// The rows and columns holding red ink, as an inclusive box; invalid when there is none.
QRect redInk(const QImage& image) {
    // Uniting a null QRect with a pixel's rectangle gives that rectangle alone, so the first red
    // pixel starts the box without stretching it to the origin.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isRed(image.pixel(x, y)))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// grab() renders the widget at once even if it was never shown, so these tests need no window on
// screen.
QImage shot(ScrollingCredits& box) {
    return box.grab().toImage();
}

const QString redLine = QStringLiteral("&c255,0,0;HHHH");

// A box in the text font showing one line of red ink.
void showRedLine(ScrollingCredits& box, int width, int height) {
    box.resize(width, height);
    box.setCreditsFont(textFont());
    box.setCredits({redLine});
}

// A help box as the window builds it, with the real text.
struct HelpBox {
    ScrollingCredits box;
    HelpBox() {
        box.resize(833, 550);
        box.setCreditsFont(textFont());
        box.setCredits(vimtally::helpLines());
    }
};

} // namespace

void TestScrollingCredits::pointsToPixels_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pixels");
    // Pixels are points times 4/3, rounded to the nearest: 28 gives 37.33, so 37, and 8 gives
    // 10.67, so 11.
    QTest::newRow("title 28 pt") << 28 << 37;
    QTest::newRow("text 12 pt") << 12 << 16;
    QTest::newRow("8 pt rounds up") << 8 << 11;
    QTest::newRow("10 pt rounds down") << 10 << 13;
}

void TestScrollingCredits::pointsToPixels() {
    QFETCH(int, points);
    QFETCH(int, pixels);
    QCOMPARE(ScrollingCredits::pixelSizeForPoints(points), pixels);
}

void TestScrollingCredits::animateStartsBelowTheBox() {
    HelpBox help;
    QCOMPARE(help.box.textLineHeight(), heightOfA(textFont()));
    QVERIFY(!help.box.animate());
    help.box.setAnimate(true);
    QCOMPARE(help.box.scrollOffset(), 550 + heightOfA(textFont()));
}

void TestScrollingCredits::animateAgainRestartsFromBelow() {
    HelpBox help;
    help.box.setAnimate(true);
    const int start = help.box.scrollOffset();
    for (int i = 0; i < 40; ++i)
        help.box.step();
    QCOMPARE(help.box.scrollOffset(), start - 40);
    // Switching on what is already on is not ignored: it takes the text back to the starting
    // offset.
    help.box.setAnimate(true);
    QCOMPARE(help.box.scrollOffset(), start);
}

void TestScrollingCredits::stepMovesUpOnePixel() {
    HelpBox help;
    help.box.setAnimate(true);
    const int before = help.box.scrollOffset();
    help.box.step();
    QCOMPARE(help.box.scrollOffset(), before - 1);
    help.box.step();
    QCOMPARE(help.box.scrollOffset(), before - 2);
}

void TestScrollingCredits::passRestartsBelowItsLength() {
    HelpBox help;
    help.box.setAnimate(true);
    // A pass is 92 line heights long, the number of help lines times the text font's height,
    // although the title line is set in a larger size.
    const int passEnd = -(92 * heightOfA(textFont()));
    while (help.box.scrollOffset() > passEnd)
        help.box.step();
    QCOMPARE(help.box.scrollOffset(), passEnd);
    help.box.step(); // at the limit it still moves
    QCOMPARE(help.box.scrollOffset(), passEnd - 1);
    help.box.step(); // below it a new pass starts at the bottom edge
    // A repeated pass starts at the bottom edge itself, not one line height below it as
    // setAnimate(true) does.
    QCOMPARE(help.box.scrollOffset(), 550);
    help.box.step();
    QCOMPARE(help.box.scrollOffset(), 549);
}

void TestScrollingCredits::timerStepsAndStops() {
    HelpBox help;
    auto* timer = help.box.findChild<QTimer*>();
    QVERIFY(timer);
    QVERIFY(!timer->isActive());
    help.box.setAnimate(true);
    QVERIFY(timer->isActive());
    const int start = help.box.scrollOffset();
    // QTRY_VERIFY runs the event loop while it waits, so here the timer's own timeouts move the
    // text.
    QTRY_VERIFY(help.box.scrollOffset() < start);
    help.box.setAnimate(false);
    QVERIFY(!timer->isActive());
}

void TestScrollingCredits::intervalSetsTheTimerPeriod() {
    HelpBox help;
    auto* timer = help.box.findChild<QTimer*>();
    QVERIFY(timer);
    QCOMPARE(help.box.interval(), 10);
    QCOMPARE(timer->interval(), 10);
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);

    help.box.setInterval(40); // while standing still: kept for the start
    QVERIFY(!timer->isActive());
    help.box.setAnimate(true);
    QCOMPARE(timer->interval(), 40);

    help.box.setInterval(70); // while running: the timer goes on at the new period
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 70);
    QCOMPARE(help.box.interval(), 70);

    // Zero is refused and the 70 stays. A QTimer with a zero period would fire on every turn of
    // the event loop.
    help.box.setInterval(0);
    QCOMPARE(help.box.interval(), 70);
}

void TestScrollingCredits::restingLinesAreCentredFromTheTop() {
    ScrollingCredits box;
    showRedLine(box, 300, 120);
    // The ink's distance below the line's top, measured where the scroll offset places the line.
    box.setAnimate(true);
    // The event loop does not run between these steps, so the timer adds none of its own and the
    // offset stops at exactly 30.
    while (box.scrollOffset() > 30)
        box.step();
    const int inkBelowTop = redInk(shot(box)).top() - 30;

    box.setAnimate(false);
    const QRect ink = redInk(shot(box));
    // At rest the first line's top lies 4 px below the box's top edge, and the ink keeps the
    // distance from it measured above.
    QCOMPARE(ink.top(), 4 + inkBelowTop);
    // right() is the last red column itself, hence the + 1. The middle of 300 px is 150, and 3 px
    // of slack allow for rounding and the letters' side margins.
    const int inkCentre = (ink.left() + ink.right() + 1) / 2;
    QVERIFY2(qAbs(inkCentre - 150) <= 3, qPrintable(QString::number(inkCentre)));
}

void TestScrollingCredits::emptyLineTakesTheTextFontHeight() {
    ScrollingCredits box;
    showRedLine(box, 300, 120);
    const int firstTop = redInk(shot(box)).top();
    box.setCredits({QString(), redLine});
    QCOMPARE(redInk(shot(box)).top(), firstTop + heightOfA(textFont()));
    // A larger line above pushes the next one down by its own, larger height.
    box.setCredits({QStringLiteral("&s28;"), redLine});
    QFont title = textFont();
    // 28 pt is 37 px, as in pointsToPixels_data. The size code sets the line's height even though
    // no text follows it.
    title.setPixelSize(37);
    QCOMPARE(redInk(shot(box)).top(), firstTop + heightOfA(title));
}

void TestScrollingCredits::wideLineIsCutOnBothSides() {
    // Blanks make the line far wider than the box while its ink sits in the middle: centring
    // must not be clamped to the left edge.
    ScrollingCredits box;
    box.resize(120, 60);
    box.setShowBorder(false);
    box.setCreditsFont(textFont());
    const QString blanks(60, QLatin1Char(' '));
    box.setCredits({QStringLiteral("&c255,0,0;") + blanks + QStringLiteral("HH") + blanks});
    // Guards the setup: if the blanks fitted in the box, centred ink would say nothing about lines
    // that start left of its edge.
    QVERIFY(QFontMetrics(textFont()).horizontalAdvance(blanks) > 120);
    const QRect ink = redInk(shot(box));
    QVERIFY(ink.isValid());
    const int inkCentre = (ink.left() + ink.right() + 1) / 2;
    QVERIFY2(qAbs(inkCentre - 60) <= 3, qPrintable(QString::number(inkCentre)));
}

void TestScrollingCredits::scrollingTextEntersFromBelow() {
    ScrollingCredits box;
    showRedLine(box, 200, 100);
    box.setAnimate(true);
    // The line's top is still at 100 plus one line height, out of sight below the box.
    QVERIFY(!redInk(shot(box)).isValid());
    const int lineHeight = heightOfA(textFont());
    for (int i = 0; i < 2 * lineHeight; ++i)
        box.step();
    // The line's top now stands one line height above the bottom edge.
    const QRect ink = redInk(shot(box));
    QVERIFY(ink.isValid());
    QVERIFY(ink.top() >= 100 - lineHeight && ink.bottom() < 100);
}

void TestScrollingCredits::borderAndBackground() {
    ScrollingCredits box;
    box.resize(50, 40);
    QCOMPARE(shot(box).pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(shot(box).pixelColor(49, 39), QColor(Qt::black));
    QCOMPARE(shot(box).pixelColor(25, 20), QColor(Qt::white));

    const QColor light(219, 226, 166);
    box.setBackgroundColor(light);
    box.setBorderColor(Qt::blue);
    QCOMPARE(shot(box).pixelColor(25, 20), light);
    QCOMPARE(shot(box).pixelColor(0, 20), QColor(Qt::blue));
    box.setShowBorder(false);
    QCOMPARE(shot(box).pixelColor(0, 20), light);
}

namespace {

void wheel(ScrollingCredits& box, int degreesEighths) {
    const QPointF at(box.width() / 2, box.height() / 2);
    // Angle deltas count eighths of a degree, 120 to a usual notch. The pixel delta stays null, so
    // the box has to go by the angle.
    QWheelEvent event(at, box.mapToGlobal(at), QPoint(), QPoint(0, degreesEighths), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&box, &event);
}

} // namespace

void TestScrollingCredits::wheelScrollsByHand() {
    ScrollingCredits box;
    box.setCreditsFont(textFont());
    box.setCredits(QStringList(40, QStringLiteral("line")));
    box.resize(200, 100);
    box.setAnimate(true);
    // With the timer stopped by the pause, the wheel alone changes the offset.
    box.setPaused(true);
    const int start = box.scrollOffset();
    const int line = box.textLineHeight();

    wheel(box, -120); // towards the user: the text moves on, up
    QCOMPARE(box.scrollOffset(), start - 3 * line);
    wheel(box, 60);
    QCOMPARE(box.scrollOffset(), start - 3 * line); // half a notch waits for the other half
    wheel(box, 60);
    QCOMPARE(box.scrollOffset(), start);

    // Past either end of a pass it wraps round, as the scrolling does.
    for (int turn = 0; turn < 30; ++turn)
        wheel(box, -120);
    // 30 notches of three lines make 90 line heights, more than the 40 lines and the box's height
    // together, so the offset must have wrapped.
    QVERIFY(box.scrollOffset() <= box.height());
    QVERIFY(box.scrollOffset() >= -40 * line);
    for (int turn = 0; turn < 60; ++turn)
        wheel(box, 120);
    QVERIFY(box.scrollOffset() <= box.height());
    QVERIFY(box.scrollOffset() >= -40 * line);
}

void TestScrollingCredits::clickOrSpacePausesAndResumes() {
    ScrollingCredits box;
    box.setCreditsFont(textFont());
    box.setCredits({redLine});
    box.resize(200, 100);
    box.setAnimate(true);
    const QTimer* timer = box.findChild<QTimer*>();
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), box.interval());

    QTest::mouseClick(&box, Qt::LeftButton);
    QVERIFY(box.isPaused());
    QVERIFY(!timer->isActive());
    QTest::mouseClick(&box, Qt::LeftButton);
    QVERIFY(!box.isPaused());
    QVERIFY(timer->isActive());

    QTest::keyClick(&box, Qt::Key_Space);
    QVERIFY(!timer->isActive());
    QTest::keyClick(&box, Qt::Key_Space);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), box.interval());

    // Switched off and on again, it scrolls afresh and unpaused.
    QTest::keyClick(&box, Qt::Key_Space);
    // The space key has just paused the box, so this shows that a pause does not outlast switching
    // the animation off.
    box.setAnimate(false);
    box.setAnimate(true);
    QVERIFY(!box.isPaused());
    QVERIFY(timer->isActive());
}

QTEST_MAIN(TestScrollingCredits)
#include "tst_help_scrolling_credits.moc"
