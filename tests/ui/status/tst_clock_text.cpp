/*
 * Checks the texts a clock display needs: a time format stripped of its time zone token, the long
 * time and the short date of a locale. The token tests work on format strings alone, while the
 * others go through QLocale with fixed times and dates. Where the wording belongs to the locale,
 * the tests look for the parts that must be there instead of a full literal. Time and date texts
 * are expected to start with three spaces.
 */
#include "ui/status/clock_text.h"

#include <QRegularExpression>
#include <QTest>

using namespace vimtally;

class TestClockText : public QObject {
    Q_OBJECT

private slots:
    void removesTimeZoneToken_data();
    void removesTimeZoneToken();
    void longTimeInFixedLocales_data();
    void longTimeInFixedLocales();
    void longTimeInOtherLocales_data();
    void longTimeInOtherLocales();
    void shortDate_data();
    void shortDate();
};

void TestClockText::removesTimeZoneToken_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // The space, bracket or comma that set the token off has to go with it, or the text would end
    // in a leftover.
    QTest::newRow("after, with space") << "h:mm:ss AP t"
                                       << "h:mm:ss AP";
    QTest::newRow("before") << "t HH:mm:ss"
                            << "HH:mm:ss";
    QTest::newRow("parentheses") << "H:mm:ss (t)"
                                 << "H:mm:ss";
    QTest::newRow("brackets") << "Bh:mm:ss [t]"
                              << "Bh:mm:ss";
    QTest::newRow("comma before") << "h:mm:ss AP, t"
                                  << "h:mm:ss AP";
    QTest::newRow("long token") << "HH:mm:ss tttt"
                                << "HH:mm:ss";
    // With a space on either side of the token, one stays to keep the seconds and the AM/PM marker
    // apart.
    QTest::newRow("between keeps one space") << "h:mm:ss t AP"
                                             << "h:mm:ss AP";
    QTest::newRow("no space around") << "HH:mm:sst"
                                     << "HH:mm:ss";
    // Text in single quotes is literal, and a doubled quote inside it stands for one quote. The t
    // in 'at' therefore stays and only the last one is a token.
    QTest::newRow("quoted t kept") << "H 'o''clock' mm 'at' t"
                                   << "H 'o''clock' mm 'at'";
    QTest::newRow("quoted literal then dot") << "H:mm:ss 'ч'. t"
                                             << "H:mm:ss 'ч'.";
    // The no-break space before the token goes as a plain one would, while the narrow one before
    // AP is part of the format and stays.
    QTest::newRow("non-breaking space")
        << QString::fromUtf8("h:mm:ss\u202FAP\u00A0t") << QString::fromUtf8("h:mm:ss\u202FAP");
    QTest::newRow("no token") << "HH:mm:ss"
                              << "HH:mm:ss";
}

void TestClockText::removesTimeZoneToken() {
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(withoutTimeZoneToken(format), expected);
}

void TestClockText::longTimeInFixedLocales_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en_US afternoon") << "en_US" << QTime(16, 5, 7) << "   4:05:07 PM";
    QTest::newRow("en_US morning") << "en_US" << QTime(9, 0, 0) << "   9:00:00 AM";
    // On a 12-hour clock the hour after midnight is written 12, so 0:30:59 becomes 12:30:59 AM,
    // just as 16:05:07 becomes 4:05:07 PM.
    QTest::newRow("en_US midnight") << "en_US" << QTime(0, 30, 59) << "   12:30:59 AM";
    QTest::newRow("de_DE") << "de_DE" << QTime(16, 5, 7) << "   16:05:07";
    QTest::newRow("de_DE leading zero") << "de_DE" << QTime(7, 5, 7) << "   07:05:07";
    QTest::newRow("en_GB") << "en_GB" << QTime(16, 5, 7) << "   16:05:07";
}

void TestClockText::longTimeInFixedLocales() {
    QFETCH(QString, locale);
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    QCOMPARE(longTimeText(time, QLocale(locale)), expected);
}

// Locales whose exact text is theirs to choose: the hour, minutes and seconds must be there
// in the locale's clock, and no zone name.
void TestClockText::longTimeInOtherLocales_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("hour");
    QTest::newRow("ja_JP") << "ja_JP"
                           << "16";
    // The expected hour also tells the test which clock the locale uses: 16 for 24 hours, 4 for 12
    // hours.
    QTest::newRow("ko_KR designator first") << "ko_KR"
                                            << "4";
    QTest::newRow("fr_FR") << "fr_FR"
                           << "16";
    QTest::newRow("zh_CN zone first") << "zh_CN"
                                      << "16";
    QTest::newRow("es_ES zone in parentheses") << "es_ES"
                                               << "16";
    QTest::newRow("sq_AL zone after comma") << "sq_AL"
                                            << "4";
}

void TestClockText::longTimeInOtherLocales() {
    QFETCH(QString, locale);
    QFETCH(QString, hour);
    const QLocale loc(locale);
    const QString text = longTimeText(QTime(16, 5, 7), loc);

    // Exactly three spaces: the fourth character must already belong to the time, even where the
    // zone stood first in the format.
    QVERIFY2(text.startsWith(QLatin1String("   ")) && !text.at(3).isSpace(), qPrintable(text));
    QVERIFY2(!text.endsWith(QLatin1Char(' ')), qPrintable(text));
    for (const QString& zone :
         {QStringLiteral("UTC"), QStringLiteral("GMT"),
          loc.toString(QDateTime(QDate(2026, 12, 16), QTime(16, 5, 7)), QStringLiteral("t"))})
        QVERIFY2(!text.contains(zone), qPrintable(text + " contains " + zone));
    // A bracket or comma here would be what is left of a zone that was cut out without its
    // punctuation.
    QVERIFY2(!text.contains(QLatin1Char('(')) && !text.contains(QLatin1Char(',')),
             qPrintable(text));
    // Hours, minutes and seconds in that order, whatever stands between them.
    QStringList numbers;
    for (const QRegularExpressionMatch& match : QRegularExpression("\\d+").globalMatch(text))
        numbers << QString::number(match.captured().toInt());
    QCOMPARE(numbers, QStringList({hour, "5", "7"}));
    // On a 12-hour clock a bare 4 could be morning, so the afternoon marker has to be there too.
    if (hour == QLatin1String("4"))
        QVERIFY2(text.contains(loc.pmText(), Qt::CaseInsensitive), qPrintable(text));
}

void TestClockText::shortDate_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en_US") << "en_US"
                           << "   12/16/26";
    QTest::newRow("de_DE") << "de_DE"
                           << "   16.12.26";
    QTest::newRow("ja_JP") << "ja_JP"
                           << "   2026/12/16";
}

void TestClockText::shortDate() {
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    const QLocale loc(locale);
    const QDate date(2026, 12, 16);
    const QString text = shortDateText(date, loc);
    // The locale's own short form decides; the literal pins the order and separator we saw.
    QCOMPARE(text, QLatin1String("   ") + loc.toString(date, loc.dateFormat(QLocale::ShortFormat)));
    QCOMPARE(text, expected);
}

// Locale and text functions need no windows, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestClockText)
#include "tst_clock_text.moc"
