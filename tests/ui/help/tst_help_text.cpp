/*
 * Pins down the shape of the text that helpLines() returns: how many lines there are, which of
 * them are empty, how long the prose lines run and whether they fit the help box in several fonts.
 * Line numbers count from 1 here, so a line is read at number - 1. The count of 92 is also what
 * the scrolling test uses for the length of a pass.
 */
#include "ui/help/help_text.h"

#include <QFontMetrics>
#include <QTest>

using vimtally::helpLines;

class TestHelpText : public QObject {
    Q_OBJECT

private slots:
    void layout();
    void usageLinesAreShortPlainProse();
    void linesFitTheBox_data();
    void linesFitTheBox();
};

namespace {

// Line numbers counted from 1 that carry text; every other line is empty.
QList<int> linesWithText() {
    // Text stands on odd lines up to 23 and on even lines from 26, so 24 and 25 are two empty
    // lines in a row.
    QList<int> numbers{1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23};
    for (int number = 26; number <= 92; number += 2)
        numbers << number;
    return numbers;
}

} // namespace

void TestHelpText::layout() {
    const QStringList lines = helpLines();
    QCOMPARE(lines.size(), 92);
    QCOMPARE(lines[0], QStringLiteral("&i&c107,0,0;&s28;Vimtally"));
    QCOMPARE(lines[2], QStringLiteral("Version"));
    QCOMPARE(lines[4], QStringLiteral("1.0"));
    const QList<int> withText = linesWithText();
    // isEmpty() and contains() must differ, so both a missing text and a stray one fail.
    for (int number = 1; number <= 92; ++number)
        QVERIFY2(lines[number - 1].isEmpty() != withText.contains(number),
                 qPrintable(QStringLiteral("line %1: \"%2\"").arg(number).arg(lines[number - 1])));
}

void TestHelpText::usageLinesAreShortPlainProse() {
    const QStringList lines = helpLines();
    for (int number = 2; number <= 92; ++number) {
        const QString& line = lines[number - 1];
        QVERIFY2(!line.contains(QLatin1Char('&')), qPrintable(line));
        if (number >= 19 && !line.isEmpty())
            QVERIFY2(line.size() >= 22 && line.size() <= 79, qPrintable(line));
    }
}

void TestHelpText::linesFitTheBox_data() {
    QTest::addColumn<QString>("family");
    QTest::newRow("Inter Black") << "Inter Black";
    QTest::newRow("Roboto Black or its fallback") << "Roboto Black";
    QTest::newRow("plain fallback") << "Sans Serif";
}

// The box is 833 px wide and the text must clear a 4 px margin on each side.
void TestHelpText::linesFitTheBox() {
    QFETCH(QString, family);
    QFont font(family);
    font.setPixelSize(16);
    const QFontMetrics metrics(font);
    const QStringList lines = helpLines();
    for (int number = 2; number <= 92; ++number) {
        const int width = metrics.horizontalAdvance(lines[number - 1]);
        QVERIFY2(width < 833 - 2 * 4,
                 qPrintable(QStringLiteral("%1 px: %2").arg(width).arg(lines[number - 1])));
    }
}

QTEST_MAIN(TestHelpText)
#include "tst_help_text.moc"
