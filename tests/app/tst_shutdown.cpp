#include "ui/line_editor/line_editor.h"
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
    void pagesNeverOpenedWriteWhatOpenedPagesWrite();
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

// Pages are built when first opened, so a start-up and close that never opens them must write
// the very bytes one that opened every page writes: the week lives in the record, not the widgets.
void ShutdownTest::pagesNeverOpenedWriteWhatOpenedPagesWrite() {
    const auto startAndClose = [](bool openEveryPage) {
        WindowFixture fixture;
        fixture.writeStandardFiles();
        QByteArray sheet = "101\r\n8\r\n,MON,TUE,WED,THU,FRI,SAT,SUN\r\n,Y,,\"Y\",,,,Y\r\n";
        for (int row = 2; row < 101; ++row)
            sheet += ",,,,,,,\r\n";
        fixture.writeFile("hfood.txt", sheet);
        fixture.writeFile("mem2.txt", "Zwieback\r\ncaf\xe9 cr\xe8me\r\n\r\nBeer");
        fixture.writeFile("tot.cfg", "400\r\nnote kept\r\n");
        MainWindow& window = fixture.start();
        if (openEveryPage) {
            auto* pages = control<QTabWidget>(window, "Tabber");
            for (int page = pages->count() - 1; page >= 0; --page) {
                pages->setCurrentIndex(page);
                QTest::qWait(0);
            }
        }
        fixture.stop();
        std::map<QString, QByteArray> files;
        for (const QString& name : QDir::current().entryList(QDir::Files))
            files[name] = fixture.readFile(name);
        return files;
    };
    const auto neverOpened = startAndClose(false);
    QCOMPARE(neverOpened.size(), std::size_t{8});
    QCOMPARE(neverOpened, startAndClose(true));
}

QTEST_MAIN(ShutdownTest)
#include "tst_shutdown.moc"
