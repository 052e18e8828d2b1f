/*
 * Checks that the faces asked for by name come out as intended when other fonts stand in for them.
 * The substitutes are installed once, ahead of the tests; each test then asks designFont for a
 * face and reads from QFontInfo what Qt really matched.
 */
#include "ui/pages/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

using namespace vimtally;

class TestFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void arialBlackIsABlackFace();
    void standIns_data();
    void standIns();
};

// Qt Test calls this once before the first test function, so the later font requests find the
// substitutes in place.
void TestFonts::initTestCase() {
    installFontSubstitutes();
}

void TestFonts::arialBlackIsABlackFace() {
    const QFont font = designFont("Arial Black", 16);
    const QFontInfo info(font);
    QCOMPARE(info.pixelSize(), 16);
    QVERIFY2(QFontDatabase::families().contains(info.family()), qPrintable(info.family()));
    // A face may carry its heaviness in the weight, the family name or the style name, so one of
    // the three is enough.
    QVERIFY2(info.weight() >= QFont::Black || info.family().contains("Black") ||
                 info.styleName().contains("Black"),
             qPrintable(info.family() + " " + info.styleName()));
}

void TestFonts::standIns_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("family");
    QTest::newRow("Courier New") << "Courier New" << true << false << "Liberation Mono";
    QTest::newRow("Tahoma") << "Tahoma" << false << false << "DejaVu Sans Condensed";
    QTest::newRow("Tahoma bold italic") << "Tahoma" << true << true << "DejaVu Sans Condensed";
}

void TestFonts::standIns() {
    QFETCH(QString, face);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, family);
    if (QFontDatabase::families().contains(face))
        QSKIP("the designed face itself is installed");
    if (!QFontDatabase::families().contains(family))
        QSKIP("the stand-in's font package is not installed");

    const QFontInfo info(designFont(face, 32, bold, italic, true));
    QCOMPARE(info.family(), family);
    QCOMPARE(info.pixelSize(), 32);
    QCOMPARE(info.bold(), bold);
    QCOMPARE(info.italic(), italic);
    QVERIFY(info.underline());
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
