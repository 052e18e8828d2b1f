/*
 * Checks the parser that splits a help line into its visible text and a single style for the whole
 * line. Codes start with & and may stand anywhere; they are taken out of the text, and what they
 * set applies to the line as a whole. Each table row gives a line with the text, flags, colour and
 * size expected from it, and parsesCodes compares them one by one.
 */
#include "ui/help/help_markup.h"

#include <QTest>

using vimtally::parseHelpLine;

class TestHelpMarkup : public QObject {
    Q_OBJECT

private slots:
    void parsesCodes_data();
    void parsesCodes();
};

// Style flags as a string of letters, "biu" for all three, so a row stays one line.
void TestHelpMarkup::parsesCodes_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("pointSize");

    // A default QColor is invalid, which in this table stands for a line that sets no colour, as
    // -1 does for the size.
    const QColor none;
    QTest::newRow("plain text") << "Plain words"
                                << "Plain words"
                                << "" << none << -1;
    QTest::newRow("&& shows one &") << "Fish && Chips"
                                    << "Fish & Chips"
                                    << "" << none << -1;
    // The pair is taken first, from the left, so the i after it has no & of its own.
    QTest::newRow("&&i is text, not italic") << "&&i"
                                             << "&i"
                                             << "" << none << -1;
    // An unknown code letter goes together with its &, so a mistyped code never shows in the text.
    QTest::newRow("&x drops both") << "a&xb"
                                   << "ab"
                                   << "" << none << -1;
    QTest::newRow("&; drops both") << "a&;b"
                                   << "ab"
                                   << "" << none << -1;
    QTest::newRow("& at the end dropped") << "abc&"
                                          << "abc"
                                          << "" << none << -1;
    // The code comes after the words and still makes them italic, because style isn't tracked by
    // place in the line.
    QTest::newRow("italic at the end") << "Title&i"
                                       << "Title"
                                       << "i" << none << -1;
    // Style codes add up and none switches another off, so the three end as "biu".
    QTest::newRow("lower-case styles") << "&bx&iy&uz"
                                       << "xyz"
                                       << "biu" << none << -1;
    QTest::newRow("upper-case styles") << "&B&I&Uxyz"
                                       << "xyz"
                                       << "biu" << none << -1;
    // The number part runs from the code letter to the semicolon, which is dropped as well.
    QTest::newRow("colour") << "&c1,2,3;Red"
                            << "Red"
                            << "" << QColor(1, 2, 3) << -1;
    QTest::newRow("upper-case colour") << "x&C10,20,30;y"
                                       << "xy"
                                       << "" << QColor(10, 20, 30) << -1;
    QTest::newRow("size") << "&s28;Big"
                          << "Big"
                          << "" << none << 28;
    QTest::newRow("upper-case size") << "&S9;small"
                                     << "small"
                                     << "" << none << 9;
    // Upper and lower case set the same value: &S12 replaces &s10 just as the second &c replaces
    // the first.
    QTest::newRow("last colour and size win") << "&c1,2,3;&s10;a&c4,5,6;&S12;b"
                                              << "ab"
                                              << "" << QColor(4, 5, 6) << 12;
    // Without a semicolon everything up to the end belongs to the number, so words placed after
    // such a code would not be shown.
    QTest::newRow("number runs to the end of the line") << "abc&s14"
                                                        << "abc"
                                                        << "" << none << 14;
    QTest::newRow("colour without ; to the end") << "ab&c7,8,9"
                                                 << "ab"
                                                 << "" << QColor(7, 8, 9) << -1;
    QTest::newRow("the title line") << "&i&c107,0,0;&s28;Vimtally"
                                    << "Vimtally"
                                    << "i" << QColor(107, 0, 0) << 28;
    // Malformed numbers: the code is dropped with its number and changes nothing.
    QTest::newRow("size with letters ignored") << "&s12pt;x"
                                               << "x"
                                               << "" << none << -1;
    QTest::newRow("size zero ignored") << "&s0;x"
                                       << "x"
                                       << "" << none << -1;
    QTest::newRow("two colour parts ignored") << "&c1,2;x"
                                              << "x"
                                              << "" << none << -1;
    // Each part must lie in 0 to 255; with 300 the whole colour is dropped, not cut to 255.
    QTest::newRow("colour part over 255 ignored") << "&c300,0,0;x"
                                                  << "x"
                                                  << "" << none << -1;
    QTest::newRow("empty colour ignored") << "&c;x"
                                          << "x"
                                          << "" << none << -1;
    // Here c is the code and "red" its number part, so colour names aren't understood, and the
    // failed code leaves 1,2,3 in force.
    QTest::newRow("bad colour keeps the earlier one") << "&c1,2,3;&cred;x"
                                                      << "x"
                                                      << "" << QColor(1, 2, 3) << -1;
    QTest::newRow("bad size keeps the earlier one") << "&s20;&s-4;x"
                                                    << "x"
                                                    << "" << none << 20;
}

void TestHelpMarkup::parsesCodes() {
    QFETCH(QString, line);
    QFETCH(QString, text);
    QFETCH(QString, flags);
    QFETCH(QColor, color);
    QFETCH(int, pointSize);

    const vimtally::HelpLineStyle style = parseHelpLine(line);
    QCOMPARE(style.text, text);
    // The flags are compared whether set or not, so a style that the row doesn't list fails too.
    QCOMPARE(style.bold, flags.contains(QLatin1Char('b')));
    QCOMPARE(style.italic, flags.contains(QLatin1Char('i')));
    QCOMPARE(style.underline, flags.contains(QLatin1Char('u')));
    // If a colour is expected but missing, this check returns from the test before the optional is
    // dereferenced below.
    QCOMPARE(style.color.has_value(), color.isValid());
    if (color.isValid())
        QCOMPARE(*style.color, color);
    QCOMPARE(style.pointSize.value_or(-1), pointSize);
}

// The test class is defined in a .cpp file, so its moc output must be included after it for the
// meta-object code to be built.
QTEST_MAIN(TestHelpMarkup)
#include "tst_help_markup.moc"
