#include "app/lost_display.h"

#include <QTest>

// The platform ends the program on the spot once the display is gone, after one last message: the
// week is saved on that message. These are the texts Qt 6's xcb and Wayland platforms print.
class LostDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void savesOnThePlatformsLastWords_data();
    void savesOnThePlatformsLastWords();
};

void LostDisplayTest::savesOnThePlatformsLastWords_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("saves");
    QTest::newRow("X server gone")
        << QStringLiteral("The X11 connection broke (error 1). Did the X11 server die?") << 1;
    QTest::newRow("X connection failed")
        << QStringLiteral("The X11 connection broke: I/O error (code 1)") << 1;
    QTest::newRow("Wayland compositor gone")
        << QStringLiteral("The Wayland connection broke. Did the Wayland compositor die?") << 1;
    QTest::newRow("Wayland protocol error")
        << QStringLiteral("The Wayland connection experienced a fatal error: Protocol error") << 1;
    QTest::newRow("another warning")
        << QStringLiteral("QFont::setPixelSize: Pixel size <= 0 (0)") << 0;
}

void LostDisplayTest::savesOnThePlatformsLastWords() {
    QFETCH(QString, message);
    QFETCH(int, saves);
    int saved = 0;
    {
        const vimtally::SaveOnLostDisplay saveOnLostDisplay([&saved] { ++saved; });
        // Two threads may report it: the week is saved once.
        for (int report = 0; report < 2; ++report) {
            QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
            qWarning("%s", qPrintable(message));
        }
    }
    QCOMPARE(saved, saves);
}

QTEST_GUILESS_MAIN(LostDisplayTest)
#include "tst_lost_display.moc"
