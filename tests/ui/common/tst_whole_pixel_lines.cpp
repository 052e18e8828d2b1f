#include "ui/whole_pixel_lines.h"

#include <QPainter>
#include <QTest>

using namespace vimtally;

namespace {

QImage canvas(int ratio) {
    QImage image(QSize(64, 48) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

} // namespace

class TestWholePixelLines : public QObject {
    Q_OBJECT

private slots:
    void dottedRect_data();
    void dottedRect();
};

void TestWholePixelLines::dottedRect_data() {
    QTest::addColumn<QRect>("rect");
    QTest::newRow("even sides") << QRect(5, 5, 40, 20);
    QTest::newRow("odd sides") << QRect(6, 3, 33, 17);
    QTest::newRow("one row") << QRect(2, 9, 25, 0);
    QTest::newRow("a point") << QRect(10, 10, 0, 0);
    QTest::newRow("cell inside lines") << QRect(3, 2, 57, 21);
}

// At the normal density the dots are the pen's own, so nothing on an ordinary screen changes;
// at twice the density each of those pixels is doubled in place.
void TestWholePixelLines::dottedRect() {
    QFETCH(QRect, rect);
    const QColor ink(40, 80, 120);

    QImage byPen = canvas(1);
    {
        QPainter painter(&byPen);
        painter.setPen(QPen(ink, 1, Qt::DotLine));
        painter.drawRect(rect);
    }
    QImage normal = canvas(1);
    {
        QPainter painter(&normal);
        drawDottedRect(painter, rect, ink);
    }
    QCOMPARE(normal, byPen);

    QImage dense = canvas(2);
    {
        QPainter painter(&dense);
        drawDottedRect(painter, rect, ink);
    }
    dense.setDevicePixelRatio(1);
    QCOMPARE(dense, normal.scaled(normal.size() * 2));
}

QTEST_MAIN(TestWholePixelLines)
#include "tst_whole_pixel_lines.moc"
