#include "ui/help/scrolling_credits.h"

#include <QBackingStore>
#include <QTest>

using vimtally::ScrollingCredits;

// The help box on a screen of twice the density (QT_SCALE_FACTOR=2), where each scroll step
// shifts what the window's backing store holds by two device pixels and composes only the row
// it exposes. Whatever the steps leave must be what drawing the box afresh gives: a line drawn
// half a pixel off inside the moving area would be dragged up as a stripe.
class TestScrollingDense : public QObject {
    Q_OBJECT

private slots:
    void stepsLeaveWhatAFreshDrawingShows();
};

namespace {

// What the window's backing store holds, in device pixels: what the platform puts on screen.
QImage held(ScrollingCredits& box) {
    QCoreApplication::processEvents();
    const auto* image = dynamic_cast<QImage*>(box.backingStore()->paintDevice());
    // A deep copy: the store keeps painting into the image it shares.
    return image ? image->copy().convertToFormat(QImage::Format_RGB32) : QImage();
}

} // namespace

void TestScrollingDense::stepsLeaveWhatAFreshDrawingShows() {
    ScrollingCredits box;
    box.resize(120, 90);
    box.setBackgroundColor(QColor(219, 226, 166));
    box.setBorderColor(Qt::black);
    box.setCredits({QStringLiteral("&c255,0,0;HHHH"), QStringLiteral("Vimtally")});
    box.setAnimate(true);
    box.setInterval(1000000); // steps only when the test takes them
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.devicePixelRatio(), 2.0);

    for (int i = 0; i < 60; ++i) {
        box.step();
        QCoreApplication::processEvents();
    }
    const QImage stepped = held(box);
    QCOMPARE(stepped.size(), QSize(240, 180));
    box.repaint();
    QCOMPARE(stepped, held(box));
}

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestScrollingDense test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_help_scrolling_dense.moc"
