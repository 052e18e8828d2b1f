/*
 * Drives a numeric adjustor through direct requests, its four arrows and its number box, and
 * checks that the position, the box's text, the enabled arrows and the adjusted signal agree. Most
 * tests use SpeedWindow, which allows 10 to 100 in steps of 5 and 10 and starts at 10. They attach
 * their spies after the starting position is set, so only the tested action is counted. Tests
 * about keyboard focus must call show() first.
 */
#include "ui/help/adjustor.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using vimtally::Adjustor;

class TestAdjustor : public QObject {
    Q_OBJECT

private slots:
    void buildingRequestIsReported();
    void requestsOutsideTheRangeAreIgnored();
    void arrowsFollowThePosition_data();
    void arrowsFollowThePosition();
    void arrowsStepThePosition_data();
    void arrowsStepThePosition();
    void disabledArrowDoesNothing();
    void arrowMovesFocusToTheNumberBox();
    void typingInTheNumberBox_data();
    void typingInTheNumberBox();
    void emptyNumberBoxChangesNothing();
    void specialKeysStayInside_data();
    void specialKeysStayInside();
};

namespace {

// The speed adjustor as the window builds it, in a window with one more focus stop after it.
struct SpeedWindow {
    QWidget window;
    // Created without a parent; adding them to the layout makes them children of the window, which
    // then deletes them.
    Adjustor* twist = new Adjustor;
    QLineEdit* other = new QLineEdit;

    SpeedWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(twist);
        layout->addWidget(other);
        // The range has to be in place before the request below, because a position outside it is
        // refused.
        twist->setRange(10, 100);
        twist->setSmallAdjustment(5);
        twist->setBigAdjustment(10);
        twist->setWantSpecial(true);
        twist->requestPosition(10);
    }

    // A widget has keyboard focus only in an active window, so this waits for activation and
    // returns false if it doesn't come in time.
    bool show() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

// A true result means that the position was accepted, not that it changed, and each accepted
// request sends its own signal.
void TestAdjustor::buildingRequestIsReported() {
    Adjustor twist;
    twist.setRange(10, 100);
    QSignalSpy adjusted(&twist, &Adjustor::adjusted);
    QVERIFY(twist.requestPosition(10));
    QVERIFY(twist.requestPosition(10)); // an unchanged position is reported as well
    QCOMPARE(adjusted.size(), 2);
    QCOMPARE(adjusted[0][0].toInt(), 10);
    QCOMPARE(twist.numberBox()->text(), QStringLiteral("10"));
}

// The ends belong to the range: 10 and 100 are accepted, 9 and 101 are not. A refused request is
// neither clamped nor reported, so only two signals arrive for the four requests.
void TestAdjustor::requestsOutsideTheRangeAreIgnored() {
    SpeedWindow w;
    QVERIFY(w.twist->requestPosition(55));
    QSignalSpy adjusted(w.twist, &Adjustor::adjusted);
    QVERIFY(!w.twist->requestPosition(9));
    QVERIFY(!w.twist->requestPosition(101));
    QVERIFY(w.twist->requestPosition(100));
    QVERIFY(w.twist->requestPosition(10));
    QCOMPARE(adjusted.size(), 2);
    QCOMPARE(w.twist->position(), 10);
}

// An arrow is enabled only if its whole step fits in the range. At 15 a fine step down reaches 10,
// but a coarse one would reach 5, so coarse down is off; at 95 a coarse step up would reach 105,
// so coarse up is off.
void TestAdjustor::arrowsFollowThePosition_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("fineUp");
    QTest::addColumn<bool>("fineDown");
    QTest::addColumn<bool>("coarseUp");
    QTest::addColumn<bool>("coarseDown");
    QTest::newRow("10") << 10 << true << false << true << false;
    QTest::newRow("15") << 15 << true << true << true << false;
    QTest::newRow("20") << 20 << true << true << true << true;
    QTest::newRow("90") << 90 << true << true << true << true;
    QTest::newRow("95") << 95 << true << true << false << true;
    QTest::newRow("100") << 100 << false << true << false << true;
}

void TestAdjustor::arrowsFollowThePosition() {
    QFETCH(int, position);
    QFETCH(bool, fineUp);
    QFETCH(bool, fineDown);
    QFETCH(bool, coarseUp);
    QFETCH(bool, coarseDown);
    SpeedWindow w;
    QVERIFY(w.twist->requestPosition(position));
    QCOMPARE(w.twist->fineUpButton()->isEnabled(), fineUp);
    QCOMPARE(w.twist->fineDownButton()->isEnabled(), fineDown);
    QCOMPARE(w.twist->coarseUpButton()->isEnabled(), coarseUp);
    QCOMPARE(w.twist->coarseDownButton()->isEnabled(), coarseDown);
    QCOMPARE(w.twist->numberBox()->text(), QString::number(position));
}

void TestAdjustor::arrowsStepThePosition_data() {
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("expected");
    QTest::newRow("fine up") << "fineUp" << Qt::LeftButton << 55;
    QTest::newRow("fine down") << "fineDown" << Qt::LeftButton << 45;
    QTest::newRow("coarse up") << "coarseUp" << Qt::LeftButton << 60;
    QTest::newRow("coarse down") << "coarseDown" << Qt::LeftButton << 40;
    // The arrows don't look at which button was used, so the right one steps from 50 to 60 as
    // well.
    QTest::newRow("any mouse button") << "coarseUp" << Qt::RightButton << 60;
}

void TestAdjustor::arrowsStepThePosition() {
    QFETCH(QString, arrow);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, expected);
    SpeedWindow w;
    QVERIFY(w.twist->requestPosition(50));
    // The rows name the arrows by string because the widgets exist only once the window is built.
    // A name that matches none of the first three falls through to coarse down.
    QWidget* target = arrow == "fineUp"     ? w.twist->fineUpButton()
                      : arrow == "fineDown" ? w.twist->fineDownButton()
                      : arrow == "coarseUp" ? w.twist->coarseUpButton()
                                            : w.twist->coarseDownButton();
    QSignalSpy adjusted(w.twist, &Adjustor::adjusted);
    QTest::mousePress(target, button);
    QCOMPARE(adjusted.size(), 0); // it acts on release
    QTest::mouseRelease(target, button);
    QCOMPARE(adjusted.size(), 1);
    QCOMPARE(adjusted[0][0].toInt(), expected);
    QCOMPARE(w.twist->position(), expected);
    QCOMPARE(w.twist->numberBox()->text(), QString::number(expected));
}

// The window starts at the minimum of 10, where both down arrows are disabled, so the clicks
// neither move the position nor send a signal.
void TestAdjustor::disabledArrowDoesNothing() {
    SpeedWindow w;
    QSignalSpy adjusted(w.twist, &Adjustor::adjusted);
    QTest::mouseClick(w.twist->fineDownButton(), Qt::LeftButton);
    QTest::mouseClick(w.twist->coarseDownButton(), Qt::LeftButton);
    QCOMPARE(adjusted.size(), 0);
    QCOMPARE(w.twist->position(), 10);
}

void TestAdjustor::arrowMovesFocusToTheNumberBox() {
    SpeedWindow w;
    QVERIFY(w.show());
    // The focus starts in the other field, so finding it in the number box afterwards proves that
    // the click moved it.
    w.other->setFocus();
    QVERIFY(w.other->hasFocus());
    QTest::mouseClick(w.twist->fineUpButton(), Qt::LeftButton);
    QCOMPARE(w.twist->position(), 15);
    QVERIFY(w.twist->numberBox()->hasFocus());
}

void TestAdjustor::typingInTheNumberBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<int>>("reported");
    // The box starts empty at position 20. Each key release reads the whole box, so "150" is read
    // as 1, then 15, then 150.
    QTest::newRow("above the maximum") << "150" << 100 << "100" << QList<int>{15, 100};
    // The 4 alone is below the minimum and is ignored without a signal; only 42 is reported.
    QTest::newRow("within the range") << "42" << 42 << "42" << QList<int>{42};
    // A number that is too small stays in the box as typed while the position remains 20, so box
    // and position may differ until more is typed.
    QTest::newRow("below the minimum") << "5" << 20 << "5" << QList<int>{};
    QTest::newRow("zero") << "0" << 20 << "0" << QList<int>{};
    // Text that isn't a number sets the minimum and rewrites the box. The b then lands in a box
    // that already shows 10, which is again no number, hence two reports.
    QTest::newRow("letters give the minimum") << "ab" << 10 << "10" << QList<int>{10, 10};
    // 9 is below the minimum, 99 is accepted, and 999 is cut to 100, which fills the box. The
    // fourth 9 doesn't fit, but its key release still reads 100 and reports it again.
    QTest::newRow("fourth character refused") << "9999" << 100 << "100" << QList<int>{99, 100, 100};
}

void TestAdjustor::typingInTheNumberBox() {
    QFETCH(QString, typed);
    QFETCH(int, position);
    QFETCH(QString, shown);
    QFETCH(QList<int>, reported);
    SpeedWindow w;
    QVERIFY(w.twist->requestPosition(20));
    QLineEdit* box = w.twist->numberBox();
    // Clearing from code sends no key release, so the position stays at 20.
    box->clear();
    QSignalSpy adjusted(w.twist, &Adjustor::adjusted);
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), shown);
    QCOMPARE(w.twist->position(), position);
    QList<int> seen;
    // The whole sequence is compared, so an extra, lost or misplaced report fails even when the
    // last position is right.
    for (const QList<QVariant>& signal : adjusted)
        seen << signal[0].toInt();
    QCOMPARE(seen, reported);
}

// An empty box is not treated like letters: it sets no minimum and sends nothing, so the user can
// delete the old number before typing a new one.
void TestAdjustor::emptyNumberBoxChangesNothing() {
    SpeedWindow w;
    QVERIFY(w.twist->requestPosition(30));
    QLineEdit* box = w.twist->numberBox();
    box->selectAll();
    QSignalSpy adjusted(w.twist, &Adjustor::adjusted);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QString());
    QCOMPARE(adjusted.size(), 0);
    QCOMPARE(w.twist->position(), 30);
}

void TestAdjustor::specialKeysStayInside_data() {
    QTest::addColumn<bool>("wantSpecial");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("staysInside");
    QTest::newRow("Tab kept") << true << Qt::Key_Tab << true;
    QTest::newRow("Down kept") << true << Qt::Key_Down << true;
    QTest::newRow("Tab moves on without it") << false << Qt::Key_Tab << false;
}

void TestAdjustor::specialKeysStayInside() {
    QFETCH(bool, wantSpecial);
    QFETCH(Qt::Key, key);
    QFETCH(bool, staysInside);
    SpeedWindow w;
    w.twist->setWantSpecial(wantSpecial);
    QVERIFY(w.show());
    w.twist->numberBox()->setFocus();
    QVERIFY(w.twist->numberBox()->hasFocus());
    QSignalSpy adjusted(w.twist, &Adjustor::adjusted);
    // A press without a release is enough, since the focus moves on the press.
    QTest::keyPress(w.twist->numberBox(), key);
    QCOMPARE(w.twist->numberBox()->hasFocus(), staysInside);
    // The other field is the next focus stop after the number box, so a Tab that isn't kept must
    // land there.
    QCOMPARE(w.other->hasFocus(), !staysInside);
    QCOMPARE(w.twist->position(), 10);
}

QTEST_MAIN(TestAdjustor)
#include "tst_help_adjustor.moc"
