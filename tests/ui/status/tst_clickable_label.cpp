/*
 * Checks that a ClickableLabel signals a left double-click but neither a right double-click nor a
 * single left click, and that it keeps itself at its size hint when its text or font changes.
 */
#include "ui/status/clickable_label.h"

#include <QSignalSpy>
#include <QTest>

using namespace vimtally;

class TestClickableLabel : public QObject {
    Q_OBJECT

private slots:
    void leftDoubleClickSignals();
    void otherClicksDoNot();
    void sizesItselfToItsText();
};

void TestClickableLabel::leftDoubleClickSignals() {
    ClickableLabel label;
    label.setText("Wednesday");
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QSignalSpy spy(&label, &ClickableLabel::doubleClicked);
    QTest::mouseDClick(&label, Qt::LeftButton, Qt::NoModifier, label.rect().center());
    QCOMPARE(spy.count(), 1);
}

void TestClickableLabel::otherClicksDoNot() {
    ClickableLabel label;
    label.setText("Wednesday");
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QSignalSpy spy(&label, &ClickableLabel::doubleClicked);
    QTest::mouseDClick(&label, Qt::RightButton, Qt::NoModifier, label.rect().center());
    // Both gestures share one spy, so the zero count below covers them together.
    QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, label.rect().center());
    QCOMPARE(spy.count(), 0);
}

void TestClickableLabel::sizesItselfToItsText() {
    QWidget parent;
    // The parent has no layout, so any change of size comes from the label itself.
    auto* label = new ClickableLabel(&parent);
    label->setText("Sunday");
    label->move(4, 4);
    const QSize sunday = label->size();
    QCOMPARE(sunday, label->sizeHint());

    label->setText("Wednesday");
    QVERIFY(label->width() > sunday.width());
    QCOMPARE(label->size(), label->sizeHint());
    // Growing must leave the top left corner where move() put it.
    QCOMPARE(label->pos(), QPoint(4, 4));

    QFont bigger = label->font();
    bigger.setPixelSize(32);
    label->setFont(bigger);
    QCOMPARE(label->size(), label->sizeHint());
    // A font of 32 pixels needs at least that height, which shows that the size hint followed the
    // new font.
    QVERIFY(label->height() >= 32);
    QVERIFY(!label->autoFillBackground());
}

QTEST_MAIN(TestClickableLabel)
#include "tst_clickable_label.moc"
