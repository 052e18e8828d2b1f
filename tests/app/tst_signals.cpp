#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

QByteArray errorLog(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The session ending (SIGTERM, SIGHUP) or Ctrl+C (SIGINT) closes the window in order, so every
// file is written as on a normal close.
class SignalsTest : public QObject {
    Q_OBJECT

private slots:
    void signalClosesInOrder_data();
    void signalClosesInOrder();
};

void SignalsTest::signalClosesInOrder_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void SignalsTest::signalClosesInOrder() {
    QFETCH(int, signalNumber);
    QTemporaryDir dir;
    QTemporaryDir logDir;
    const QString log = logDir.filePath(QStringLiteral("errors.log"));
    QProcess program;
    program.setWorkingDirectory(dir.path());
    QStringList environment = QProcess::systemEnvironment();
    environment << "QT_QPA_PLATFORM=offscreen"
                << "VIMTALLY_ERROR_LOG=" + log;
    program.setEnvironment(environment);
    program.start(QStringLiteral(VIMTALLY_EXECUTABLE), {});
    QVERIFY(program.waitForStarted());
    // A first start finds no files; the error box it shows must not hold the close up either.
    // Its text reaches the log just before the box opens, when the handlers are long in place.
    QTRY_COMPARE_WITH_TIMEOUT(errorLog(log), QByteArray("Cannot open file indsave.txt.\n"), 30000);
    QCOMPARE(program.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(program.processId()), signalNumber);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    const QStringList written = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(written, (QStringList{"EXEsave.txt", "Hfood.txt", "cfig.vtz", "indsave.txt",
                                   "mem1.txt", "mem2.txt", "mem3.txt", "tot.cfg"}));
    QFile total(dir.filePath("tot.cfg"));
    QVERIFY(total.open(QIODevice::ReadOnly));
    QCOMPARE(total.readAll(), QByteArray("0"));
}

QTEST_MAIN(SignalsTest)
#include "tst_signals.moc"
