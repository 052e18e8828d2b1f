/*
 * Checks the pixels, geometry and mouse behaviour of controls that paint themselves: an outlined
 * label, a bevelled frame, a rectangle and a picture. Most tests render one widget onto an image
 * already filled with a known colour, then compare single pixels or the whole image, so both
 * painted and unpainted areas are tested. Expected results come from fixed pixel positions, from a
 * reference drawn with QPainter, or from the PNG files in the source pictures directory. The tests
 * for click-through and for following a parent's size instead show a real page and let Qt deliver
 * the events.
 */
#include "ui/controls/bevel_frame.h"
#include "ui/controls/color_button.h"
#include "ui/controls/outlined_label.h"
#include "ui/controls/picture.h"
#include "ui/controls/rect_shape.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace vimtally;

namespace {

// Unlike any shade in the frame test, so finding it there means the pixel was left alone. The
// picture test relies on it in the same way.
const QColor underneath(1, 2, 3);

// Renders a widget onto an image already filled, so what it leaves unpainted shows.
QImage renderOver(QWidget& widget, const QColor& fill = underneath) {
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(fill);
    // DrawChildren alone leaves out DrawWindowBackground; with that flag the widget's background
    // would cover the fill and hide unpainted areas.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Counts matching pixels in one row, whether or not they touch. The first column is written only
// when a match exists, so the caller's value survives a row without any.
int columnsOf(const QImage& image, int row, const QColor& color, int* first = nullptr) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, row) == color) {
            if (count == 0 && first)
                *first = x;
            ++count;
        }
    }
    return count;
}

// True as soon as a single channel is off by more than the tolerance; differences in separate
// channels are not added up.
bool differsBy(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) > tolerance || std::abs(a.green() - b.green()) > tolerance ||
           std::abs(a.blue() - b.blue()) > tolerance;
}

} // namespace

class TestDrawnControls : public QObject {
    Q_OBJECT

private slots:
    void shadowDepthRange_data();
    void shadowDepthRange();
    void outlinedLabelLayers();
    void outlinedLabelPixelsAsDrawnLayerByLayer_data();
    void outlinedLabelPixelsAsDrawnLayerByLayer();

    void frameShades_data();
    void frameShades();
    void frameRingsAndUnpaintedInside_data();
    void frameRingsAndUnpaintedInside();
    void frameLetsClicksThrough();

    void rectShapeOutlineAndFill();
    void rectShapeFollowsParent();

    void picturesAreBuiltIn_data();
    void picturesAreBuiltIn();
    void pictureStretchesToItsBox();
};

void TestDrawnControls::shadowDepthRange_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("below range") << -1 << false;
    QTest::newRow("zero") << 0 << true;
    QTest::newRow("nine") << 9 << true;
    QTest::newRow("ten") << 10 << false;
    QTest::newRow("far above") << 1000 << false;
}

void TestDrawnControls::shadowDepthRange() {
    QFETCH(int, depth);
    QFETCH(bool, accepted);
    OutlinedLabel label;
    // Starting from 5, which no row uses, makes each accepted depth a real change with one signal,
    // and gives refused depths a known value to leave in place.
    QVERIFY(label.setShadowDepth(5));
    QSignalSpy changed(&label, &OutlinedLabel::shadowDepthChanged);

    QCOMPARE(label.setShadowDepth(depth), accepted);
    QCOMPARE(label.shadowDepth(), accepted ? depth : 5);
    QCOMPARE(changed.count(), accepted ? 1 : 0);
}

void TestDrawnControls::outlinedLabelLayers() {
    const QColor face(255, 0, 0);
    const QColor outline(0, 0, 255);
    const QColor shadow(0, 160, 0);
    const QColor white(Qt::white);
    OutlinedLabel label;
    // The stem of this letter is a single upright bar, so one image row crosses each layer in a
    // simple order.
    label.setText(QStringLiteral("I"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(60);
    font.setBold(true);
    // Keeps every glyph pixel in one pure colour; blended edges would defeat the exact comparisons
    // below.
    font.setStyleStrategy(QFont::NoAntialias);
    label.setFont(font);
    label.resize(80, 90);
    label.setFontColor(face);
    label.setOutlineColor(outline);
    label.setShadowColor(shadow);
    label.setShadowDepth(6);
    QVERIFY(!label.autoFillBackground());

    // Find the stem of the "I" half way down its face.
    QImage image = renderOver(label, white);
    int top = -1;
    for (int y = 0; y < image.height() && top < 0; ++y)
        if (columnsOf(image, y, face) > 0)
            top = y;
    // Rows top - 1 and top - 2 are probed below and must exist.
    QVERIFY(top > 1);
    const int row = top + 20;
    int left = 0;
    const int width = columnsOf(image, row, face, &left);
    QVERIFY(width > 3);
    // Holds because the stem is one unbroken run: a run of 10 pixels from column 20 ends at 29.
    const int right = left + width - 1;

    // The outline rings the face by one pixel; the face stays whole in its own place.
    QCOMPARE(image.pixelColor(left - 1, row), outline);
    QCOMPARE(image.pixelColor(right + 1, row), outline);
    QCOMPARE(image.pixelColor(left + 1, top - 1), outline);
    QCOMPARE(image.pixelColor(left - 2, row), white);
    // A corner far from the letter still shows the page, so the label fills no background.
    QCOMPARE(image.pixelColor(0, image.height() - 1), white);
    // Face at 1, 1 and the outline at 0, 0: the ink of the outline starts one row higher.
    QCOMPARE(columnsOf(image, top - 2, outline), 0);

    // Shadow off: nothing beyond the outline.
    QCOMPARE(image.pixelColor(right + 3, row), white);

    // At depth 6 the shadow is the letter moved 6 pixels right and down. On this row it therefore
    // ends at right + 6, and right + 7 is page again. Nearer the stem, the outline and the face
    // cover it.
    label.setShadowVisible(true);
    image = renderOver(label, white);
    QCOMPARE(image.pixelColor(left, row), face);
    QCOMPARE(image.pixelColor(right + 1, row), outline);
    QCOMPARE(image.pixelColor(right + 3, row), shadow);
    QCOMPARE(image.pixelColor(right + 6, row), shadow);
    QCOMPARE(image.pixelColor(right + 7, row), white);
    QCOMPARE(image.pixelColor(left - 1, row), outline);
}

// However the label draws, its pixels are those of the text drawn six times over: shadow,
// outline at the four diagonals, face. Large text (beyond the glyph cache) included.
void TestDrawnControls::outlinedLabelPixelsAsDrawnLayerByLayer_data() {
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("text");
    QTest::newRow("title, 67 px bold italic") << 67 << true << "Vimtally";
    QTest::newRow("week score, 53 px bold") << 53 << false << "-000040";
    QTest::newRow("running total, 35 px bold") << 35 << false << "1000040";
    QTest::newRow("far beyond the cache, 120 px") << 120 << false << "Wg";
}

void TestDrawnControls::outlinedLabelPixelsAsDrawnLayerByLayer() {
    QFETCH(int, pixelSize);
    QFETCH(bool, italic);
    QFETCH(QString, text);
    // This font does not switch antialiasing off, so edge pixels blend with whatever lies beneath
    // and the match depends on the order of the layers.
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setItalic(italic);
    OutlinedLabel label;
    label.setFont(font);
    label.setText(text);
    label.resize(label.sizeHint() + QSize(4, 4));
    label.setFontColor(QColor(219, 226, 166));
    label.setOutlineColor(Qt::black);
    label.setShadowColor(QColor(40, 40, 200));
    label.setShadowVisible(true);
    label.setShadowDepth(3);
    const QColor page(255, 0, 255);

    QImage expected(label.size(), QImage::Format_RGB32);
    expected.fill(page);
    {
        // The inner block ends the painter before the finished image is compared.
        QPainter painter(&expected);
        painter.setFont(font);
        // drawText places the baseline, so adding the ascent turns y into the top of the text.
        const int ascent = QFontMetrics(font).ascent();
        const auto drawAt = [&](int x, int y, const QColor& colour) {
            painter.setPen(colour);
            painter.drawText(QPoint(x, y + ascent), text);
        };
        // The face sits at 1, 1, so a shadow of depth 3 lands at 4, 4. It is drawn first and lies
        // under everything else.
        drawAt(4, 4, label.shadowColor());
        // These four corners surround the face's position at 1, 1 and so leave a rim one pixel
        // wide on each side of it.
        for (const QPoint& corner : {QPoint(0, 0), QPoint(2, 0), QPoint(0, 2), QPoint(2, 2)})
            drawAt(corner.x(), corner.y(), label.outlineColor());
        drawAt(1, 1, label.fontColor());
    }
    QCOMPARE(renderOver(label, page), expected);
}

void TestDrawnControls::frameShades_data() {
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("highlight");
    QTest::addColumn<QColor>("shadow");
    // The invalid colour tells the test to keep the frame's starting yellow. Moving each channel
    // by 64 within 0 to 255 turns 255, 255, 0 into 255, 255, 64 and 191, 191, 0.
    QTest::newRow("yellow, as built") << QColor() << QColor(255, 255, 64) << QColor(191, 191, 0);
    QTest::newRow("light colour") << QColor(219, 226, 166) << QColor(255, 255, 230)
                                  << QColor(155, 162, 102);
}

void TestDrawnControls::frameShades() {
    QFETCH(QColor, color);
    QFETCH(QColor, highlight);
    QFETCH(QColor, shadow);
    BevelFrame frame;
    QCOMPARE(frame.color(), QColor(255, 255, 0));
    if (color.isValid())
        frame.setColor(color);
    QCOMPARE(frame.highlightShade(), highlight);
    QCOMPARE(frame.shadowShade(), shadow);
}

// Both bevels are dark at the top and left and light at the bottom and right. Each ring is six
// pixels wide, so on the right the outer bevel covers 94 to 99, the band 88 to 93 and the inner
// bevel 82 to 87, leaving columns 18 to 81 and rows 18 to 61 unpainted.
void TestDrawnControls::frameRingsAndUnpaintedInside_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("expected");
    // A 100 x 80 frame: outer bevel 0..5, band 6..11, inner bevel 12..17 on each side.
    QTest::newRow("outer top") << QPoint(50, 0) << "shadow";
    QTest::newRow("outer left") << QPoint(5, 40) << "shadow";
    QTest::newRow("outer bottom") << QPoint(50, 79) << "highlight";
    QTest::newRow("outer right") << QPoint(94, 40) << "highlight";
    QTest::newRow("band top") << QPoint(50, 6) << "band";
    QTest::newRow("band left") << QPoint(11, 40) << "band";
    QTest::newRow("band bottom") << QPoint(50, 73) << "band";
    QTest::newRow("band right") << QPoint(88, 40) << "band";
    QTest::newRow("inner top") << QPoint(50, 12) << "shadow";
    QTest::newRow("inner left") << QPoint(17, 40) << "shadow";
    QTest::newRow("inner bottom") << QPoint(50, 67) << "highlight";
    QTest::newRow("inner right") << QPoint(82, 40) << "highlight";
    QTest::newRow("inside corner") << QPoint(18, 18) << "inside";
    QTest::newRow("inside middle") << QPoint(50, 40) << "inside";
    QTest::newRow("inside far corner") << QPoint(81, 61) << "inside";
}

void TestDrawnControls::frameRingsAndUnpaintedInside() {
    QFETCH(QPoint, point);
    QFETCH(QString, expected);
    BevelFrame frame;
    frame.setColor(QColor(219, 226, 166));
    frame.resize(100, 80);
    const QImage image = renderOver(frame);

    // The rows name a part rather than a colour because the shades are taken from the frame
    // itself. A misspelt name yields an invalid colour and fails the comparison.
    const QHash<QString, QColor> colors{{"shadow", frame.shadowShade()},
                                        {"highlight", frame.highlightShade()},
                                        {"band", frame.color()},
                                        {"inside", underneath}};
    QCOMPARE(image.pixelColor(point), colors.value(expected));
}

void TestDrawnControls::frameLetsClicksThrough() {
    QWidget page;
    page.resize(200, 120);
    auto* button = new ColorButton(&page);
    button->setText(QStringLiteral("Delete"));
    button->setGeometry(40, 40, 120, 33);
    auto* frame = new BevelFrame(&page);
    frame->setGeometry(page.rect());
    // Puts the frame above the button, over the whole page, so the click can only arrive if the
    // frame lets mouse input pass.
    frame->raise();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy clicked(button, &ColorButton::clicked);

    // Through the window, so Qt picks the widget under the point as for a real click.
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, QPoint(60, 50));
    QCOMPARE(clicked.count(), 1);
}

// The outline is one pixel wide and lies inside the widget: on 30 by 20 it uses columns 0 and 29
// and rows 0 and 19, and the fill covers the rest.
void TestDrawnControls::rectShapeOutlineAndFill() {
    RectShape shape;
    shape.resize(30, 20);
    shape.setFillColor(QColor(219, 226, 166));
    const QImage image = renderOver(shape);
    for (const QPoint edge : {QPoint(0, 0), QPoint(15, 0), QPoint(29, 10), QPoint(15, 19),
                              QPoint(0, 10), QPoint(29, 19)})
        QCOMPARE(image.pixelColor(edge), QColor(Qt::black));
    for (const QPoint inner : {QPoint(1, 1), QPoint(15, 10), QPoint(28, 18)})
        QCOMPARE(image.pixelColor(inner), QColor(219, 226, 166));
}

void TestDrawnControls::rectShapeFollowsParent() {
    QWidget page;
    page.resize(300, 200);
    // Both shapes are locals with a parent. They are destroyed before the page and detach
    // themselves from it, so it does not delete them a second time; declaring the page after them
    // would break this.
    RectShape background(&page);
    RectShape other(&page);
    other.setGeometry(5, 5, 10, 10);
    // A hidden widget receives its resize event only when it is shown, so the page has to be
    // visible for the resizes below to act at once.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    background.setFillsParent(true);
    // Turning the setting on fits the shape immediately, without waiting for the parent's next
    // resize.
    QCOMPARE(background.geometry(), QRect(0, 0, 300, 200));
    page.resize(400, 150);
    QCOMPARE(background.geometry(), QRect(0, 0, 400, 150));
    // A sibling without the setting must not be moved.
    QCOMPARE(other.geometry(), QRect(5, 5, 10, 10));

    // Switching off neither restores an earlier geometry nor follows further resizes: the shape
    // stays at 400 by 150 although the page shrinks.
    background.setFillsParent(false);
    page.resize(100, 100);
    QCOMPARE(background.geometry(), QRect(0, 0, 400, 150));

    // Shapes take mouse input so a hint set on one shows.
    QVERIFY(!background.testAttribute(Qt::WA_TransparentForMouseEvents));
}

void TestDrawnControls::picturesAreBuiltIn_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("nearlySquare");
    QTest::newRow("back-bend") << ":/pictures/backbend.pixels" << false;
    QTest::newRow("leap") << ":/pictures/leap.pixels" << true;
}

void TestDrawnControls::picturesAreBuiltIn() {
    QFETCH(QString, path);
    QFETCH(bool, nearlySquare);
    Picture picture(path);
    QVERIFY(!picture.isNull());
    // Built in as raw pixels, they are exactly the pictures' PNGs.
    const QString name = path.section(QLatin1Char('/'), -1)
                             .replace(QStringLiteral(".pixels"), QStringLiteral(".png"));
    // Converted to the format renderOver produces, because images in different formats may not
    // compare equal even when they look alike.
    const QImage source =
        QImage(QStringLiteral(PICTURES_DIR "/") + name).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.imageSize(), source.size());
    // At its natural size the picture needs no scaling, so an exact match can be demanded.
    picture.resize(source.size());
    QCOMPARE(renderOver(picture), source);
    const double aspect =
        double(picture.imageSize().width()) / double(picture.imageSize().height());
    // The limit of 1.2 for width over height tells the two pictures apart, so swapped contents
    // would fail.
    QCOMPARE(aspect < 1.2, nearlySquare);
}

void TestDrawnControls::pictureStretchesToItsBox() {
    Picture picture(QStringLiteral(":/pictures/leap.pixels"));
    picture.resize(217, 129);
    const QImage drawn = renderOver(picture);
    // Scaling the PNG with Qt's smooth filter, ignoring its proportions, gives a reference close
    // to what the control should draw but not necessarily equal in each pixel.
    QImage reference(QStringLiteral(PICTURES_DIR "/leap.png"));
    reference = reference.scaled(217, 129, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);

    // Every pixel of the box is painted, and it matches the whole image stretched to the box.
    int mismatches = 0;
    for (int y = 0; y < 129; ++y) {
        for (int x = 0; x < 217; ++x) {
            // Stops at the first pixel that still has the fill colour, even where the tolerance
            // below would accept it.
            QVERIFY2(drawn.pixelColor(x, y) != underneath, "unpainted pixel");
            if (differsBy(drawn.pixelColor(x, y), reference.pixelColor(x, y), 40))
                ++mismatches;
        }
    }
    // Two smooth scalings can differ at sharp edges, so just under one percent may be off: 217 *
    // 129 is 27993, which divided by 100 gives 279, and up to 278 mismatches pass.
    QVERIFY2(mismatches < 217 * 129 / 100, qPrintable(QString::number(mismatches)));
}

QTEST_MAIN(TestDrawnControls)
#include "tst_drawn_controls.moc"
