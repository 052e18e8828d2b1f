#include "ui/line_editor.h"
#include "window_fixture.h"

#include <QTabWidget>
#include <sys/stat.h>

using namespace vimtally;
using namespace vimtally::testing;

class ShutdownTest : public QObject {
    Q_OBJECT

private slots:
    void readOnlyFileEndsTheShutdown();
    void editedItemListIsWrittenAsTyped();
};

// A file with no write permission is refused (root included); the writes after it do not run,
// so those files keep their content, and the refused file is left as it was.
void ShutdownTest::readOnlyFileEndsTheShutdown() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    fixture.start();
    QVERIFY(fixture.errors.empty());
    QVERIFY(::chmod("mem2.txt", 0444) == 0);
    const QStringList later = {"mem2.txt",  "mem3.txt",    "tot.cfg",
                               "hfood.txt", "indsave.txt", "EXEsave.txt"};
    std::map<QString, QByteArray> before;
    for (const QString& name : later)
        before[name] = fixture.readFile(name);

    fixture.stop();
    QCOMPARE(fixture.errors, std::vector<std::string>{"Cannot create file mem2.txt."});
    QCOMPARE(fixture.readFile("mem1.txt"),
             QByteArray("\r\nCauliflower\r\nRunner Beans\r\nSalmon\r\n"));
    for (const auto& [name, bytes] : before)
        QVERIFY2(fixture.readFile(name) == bytes, qPrintable(name));
    struct stat status {};
    QVERIFY(::stat("mem2.txt", &status) == 0);
    QCOMPARE(status.st_mode & 0777, 0444u);
}

void ShutdownTest::editedItemListIsWrittenAsTyped() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    control<QTabWidget>(window, "Tabber")->setCurrentIndex(4);
    LineEditor* items = control<LineEditor>(window, "Memexercise");
    items->setPlainText(QStringLiteral("Yoga\nRowing\nCaf\u00e9"));
    fixture.stop();
    QCOMPARE(fixture.readFile("mem3.txt"), QByteArray("Yoga\r\nRowing\r\nCaf\xc3\xa9"));
    control<QTabWidget>(fixture.start(), "Tabber")->setCurrentIndex(4);
    QCOMPARE(control<LineEditor>(*fixture.window, "Memexercise")->toPlainText(),
             QStringLiteral("Caf\u00e9\nRowing\nYoga\n"));
}

QTEST_MAIN(ShutdownTest)
#include "tst_shutdown.moc"
