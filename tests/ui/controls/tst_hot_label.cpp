/*
 * Exercises a clickable address label: which addresses it accepts, how its size follows its text
 * and font, and what clicks and the hovering pointer do to it. Signals are counted with spies,
 * while a recorder registered as the https handler of QDesktopServices catches the addresses that
 * are opened. Painting is checked by rendering the label onto white and searching the image for a
 * colour. The handler belongs to the whole process, so the tests that register it also unregister
 * it.
 */
#include "ui/controls/hot_label.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

using vimtally::HotLabel;

// Stands in for the system's browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices finds this slot by its name, so a rename must also change the "open"
    // strings passed to setUrlHandler, which the compiler can't check.
    void open(const QUrl& url) { opened << url; }
};

class TestHotLabel : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with knownProtocols by the _data suffix and runs that test once for each
    // row.
    void knownProtocols_data();
    void knownProtocols();
    void unknownProtocolIsRefused();
    void buildingDefersTheTest();
    void takesTheSizeOfItsText();
    void clickOpensTheAddress();
    void failedOpenIsReported();
    void releaseOutsideDoesNotOpen();
    void hoverShowsTheHighlight();
};

namespace {

const QString address = QStringLiteral("https://vimtally.example.org/");

// Allows each channel to be off by up to 23, as smoothed letter edges seldom hit the exact colour.
// For maroon (128, 0, 0), red may be 105 to 151 with green and blue at most 23, so black doesn't
// pass for it.
bool hasInk(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - colour.red()) < 24 &&
                qAbs(pixel.green() - colour.green()) < 24 &&
                qAbs(pixel.blue() - colour.blue()) < 24)
                return true;
        }
    }
    return false;
}

// DrawChildren alone leaves out the window background, which would otherwise cover the white fill
// with the palette's colour.
QImage onWhite(HotLabel& label) {
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

void TestHotLabel::knownProtocols_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("known");
    QTest::newRow("web") << "http://example.org" << true;
    QTest::newRow("secure web, upper case") << "HTTPS://EXAMPLE.ORG" << true;
    QTest::newRow("mail, mixed case") << "MailTo:someone@example.org" << true;
    QTest::newRow("mailto needs no colon") << "mailtosomeone" << true;
    QTest::newRow("file") << "File:///tmp/x" << true;
    QTest::newRow("ftp") << "ftp://example.org" << true;
    QTest::newRow("bare host") << "www.example.org" << false;
    // Both slashes belong to the prefix, unlike mailto, which passes even without its colon.
    QTest::newRow("web with one slash") << "http:/example.org" << false;
    QTest::newRow("secure ftp") << "ftps://example.org" << false;
    // The address isn't trimmed before the test, so a blank in front is enough to refuse it.
    QTest::newRow("leading blank") << " http://example.org" << false;
    QTest::newRow("empty") << "" << false;
}

void TestHotLabel::knownProtocols() {
    QFETCH(QString, url);
    QFETCH(bool, known);
    QCOMPARE(HotLabel::hasKnownProtocol(url), known);
}

// A good address goes in first, so the last check can tell that a refused one leaves the earlier
// address in place.
void TestHotLabel::unknownProtocolIsRefused() {
    HotLabel label;
    label.setUrl(address);
    QSignalSpy failed(&label, &HotLabel::failed);
    label.setUrl(QStringLiteral("www.example.org"));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed[0][0].toString(),
             QStringLiteral("Protocol not recognised for URL \"www.example.org\""));
    QCOMPARE(label.url(), address);
}

void TestHotLabel::buildingDefersTheTest() {
    HotLabel label;
    QSignalSpy failed(&label, &HotLabel::failed);
    label.setValidating(false);
    label.setUrl(QStringLiteral("gopher://example.org"));
    QCOMPARE(failed.size(), 0);
    QCOMPARE(label.url(), QStringLiteral("gopher://example.org"));
    // Switching validation back on tests the address already stored, so the report comes now and
    // not from setUrl.
    label.setValidating(true);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed[0][0].toString(),
             QStringLiteral("Protocol not recognised for URL \"gopher://example.org\""));

    HotLabel good;
    QSignalSpy goodFailed(&good, &HotLabel::failed);
    good.setValidating(false);
    good.setUrl(address);
    good.setValidating(true);
    QCOMPARE(goodFailed.size(), 0);
}

void TestHotLabel::takesTheSizeOfItsText() {
    HotLabel label;
    QFont font(QStringLiteral("Inter Black"));
    font.setPixelSize(32);
    font.setUnderline(true);
    label.setFont(font);
    label.setUrl(address);
    const QFontMetrics metrics(font);
    QCOMPARE(label.size(), QSize(metrics.horizontalAdvance(address), metrics.height()));
    // A shorter address must shrink the label too, not just widen it when needed.
    label.setUrl(QStringLiteral("http://x.org"));
    QCOMPARE(label.width(), metrics.horizontalAdvance(QStringLiteral("http://x.org")));
}

void TestHotLabel::clickOpensTheAddress() {
    UrlRecorder browser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    HotLabel label;
    label.setUrl(address);
    QSignalSpy clicked(&label, &HotLabel::clicked);
    QSignalSpy failed(&label, &HotLabel::failed);
    QTest::mouseClick(&label, Qt::LeftButton);
    // Unregistered before the first check, because a failing QCOMPARE returns from the test at
    // once and would skip this line.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(browser.opened, QList<QUrl>{QUrl(address)});
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(failed.size(), 0);

    label.setEnabled(false);
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(browser.opened.size(), 1);
    QCOMPARE(clicked.size(), 1);
}

void TestHotLabel::failedOpenIsReported() {
    // The offscreen platform has no browser, so opening fails.
    HotLabel label;
    label.setUrl(address);
    QSignalSpy clicked(&label, &HotLabel::clicked);
    QSignalSpy failed(&label, &HotLabel::failed);
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed[0][0].toString(), QStringLiteral("Can't access URL \"%1\"").arg(address));
    // The clicked signal stands for an address that was really opened, so a failed open sends only
    // failed.
    QCOMPARE(clicked.size(), 0);
}

void TestHotLabel::releaseOutsideDoesNotOpen() {
    UrlRecorder browser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    HotLabel label;
    label.setUrl(address);
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(2, 2));
    // Five pixels past the right edge: the press began inside, but the release decides whether the
    // address opens.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(label.width() + 5, 2));
    QTest::mouseClick(&label, Qt::RightButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QVERIFY(browser.opened.isEmpty());
}

void TestHotLabel::hoverShowsTheHighlight() {
    HotLabel label;
    QFont normal(QStringLiteral("Inter Black"));
    normal.setPixelSize(20);
    label.setFont(normal);
    QFont highlight = normal;
    highlight.setPixelSize(32);
    highlight.setUnderline(true);
    label.setHighlightFont(highlight);
    label.setUrl(address);
    // Taken after setUrl, since the size depends on the text as well as the font.
    const QSize normalSize = label.size();
    const QColor maroon(128, 0, 0);
    QVERIFY(!hasInk(onWhite(label), maroon));

    // The event is sent by hand, so the test doesn't depend on where the real pointer is.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&label, &enter);
    // The label takes its size from the highlight font while hovered, here 32 pixels against 20.
    QCOMPARE(label.size().height(), QFontMetrics(highlight).height());
    QVERIFY(hasInk(onWhite(label), maroon));

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&label, &leave);
    QCOMPARE(label.size(), normalSize);
    QVERIFY(!hasInk(onWhite(label), maroon));
    QVERIFY(hasInk(onWhite(label), Qt::black));
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
}

QTEST_MAIN(TestHotLabel)
#include "tst_hot_label.moc"
