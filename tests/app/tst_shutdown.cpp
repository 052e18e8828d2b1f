#include "ui/controls/color_button.h"
#include "ui/line_editor/line_editor.h"
#include "ui/sheet/sheet_widget.h"
#include "window_fixture.h"

#include <QTabWidget>
#include <sys/stat.h>

using namespace vimtally;
using namespace vimtally::testing;

class ShutdownTest : public QObject {
    Q_OBJECT

private slots:
    void readOnlyFilesCostOnlyThemselves();
    void editedItemListIsWrittenAsTyped();
    void pagesNeverOpenedWriteWhatOpenedPagesWrite();
    void everyViewGoesBeforeTheWeek();
};

// A file with no write permission is refused (root included) and left as it was; each refused
// file has its own box, in the order written, and every other file is still written.
void ShutdownTest::readOnlyFilesCostOnlyThemselves() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    fixture.writeFile("mem1.txt", "Salmon\nCauliflower\n");
    fixture.writeFile("mem3.txt", "Swimming\n");
    MainWindow& window = fixture.start();
    QVERIFY(fixture.errors.empty());
    control<QTabWidget>(window, "Tabber")->setCurrentIndex(1);
    QTest::mouseClick(control<ColorButton>(window, "Hbutton"), Qt::LeftButton);
    auto* grid = control<SheetWidget>(window, "Health");
    const QPoint cell = grid->cellRect({3, 2}).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    for (const char* refused : {"mem2.txt", "hfood.txt"})
        QVERIFY(::chmod(refused, 0444) == 0);
    const QByteArray refusedSheet = fixture.readFile("hfood.txt");
    const QByteArray refusedList = fixture.readFile("mem2.txt");

    fixture.stop();
    QCOMPARE(fixture.errors, (std::vector<std::string>{"Cannot create file mem2.txt.",
                                                       "Cannot create file Hfood.txt."}));
    QCOMPARE(fixture.readFile("mem2.txt"), refusedList);
    QCOMPARE(fixture.readFile("hfood.txt"), refusedSheet);
    QCOMPARE(fixture.readFile("mem1.txt"), QByteArray("Cauliflower\r\nSalmon\r\n"));
    QCOMPARE(fixture.readFile("mem3.txt"), QByteArray("Swimming\r\n"));
    QCOMPARE(fixture.readFile("tot.cfg"), QByteArray("400\r\n"));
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
    QCOMPARE(control<LineEditor>(fixture.window(), "Memexercise")->toPlainText(),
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

// The week is destroyed after every view of it, whichever pages were opened: a view that
// outlived what it shows would stop the program, and this test with it.
void ShutdownTest::everyViewGoesBeforeTheWeek() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    auto* pages = control<QTabWidget>(window, "Tabber");
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QTest::qWait(0);
    }
    fixture.stop();
    QVERIFY(fixture.errors.empty());
}

QTEST_MAIN(ShutdownTest)
#include "tst_shutdown.moc"
