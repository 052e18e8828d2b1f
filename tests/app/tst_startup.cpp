/*
 * Starts the whole main window in a temporary folder and checks what startup reads, shows and
 * writes back. A test puts data files in place through WindowFixture, calls start(), which builds
 * the session and gives back its window, and looks up controls or sheets by object name. Where the
 * saved files matter it then calls stop(), which saves the week and destroys the window. Files
 * therefore have to be prepared before start() and results read after stop(). Sheet files are
 * compared byte for byte, so line endings and blank cells count.
 */
#include "record/sheet.h"
#include "record/sheet_rules.h"
#include "ui/controls/color_button.h"
#include "ui/controls/outlined_label.h"
#include "ui/controls/rect_shape.h"
#include "ui/help/scrolling_credits.h"
#include "ui/line_editor/line_editor.h"
#include "ui/sheet/sheet_widget.h"
#include "ui/status/clickable_label.h"
#include "ui/status/status_bar.h"
#include "ui/weekly_totals_model.h"
#include "window_fixture.h"

#include <QLabel>
#include <QTabWidget>
#include <functional>

using namespace vimtally;
using namespace vimtally::testing;

namespace {

// The row count of 101 is made up of the title row, three item rows and 97 rows of bare commas.
// Seven commas make eight cells. The day cells are empty here, without a space, because these
// sheets were never read from a file.
QByteArray designSheetFile() {
    QByteArray bytes = "101\r\n8\r\n,MON,TUE,WED,THU,FRI,SAT,SUN\r\n\"Runner Beans\",,,,,,,\r\n"
                       "Salmon,,,,,,,\r\nCauliflower,,,,,,,\r\n";
    for (int row = 4; row < 101; ++row)
        bytes += ",,,,,,,\r\n";
    return bytes;
}

// What a sheet file of empty rows becomes once read and written: cells read from between two
// commas hold a single space; column 0 holds the (here empty) item list.
QByteArray rereadSheetFile(const QByteArray& dayTitles) {
    QByteArray bytes = "101\r\n8\r\n" + dayTitles + "\r\n";
    // Columns 1 to 6 lie between two commas, so six cells hold the space; column 7 follows the
    // last comma and stays empty.
    for (int row = 1; row < 101; ++row)
        bytes += ",\" \",\" \",\" \",\" \",\" \",\" \",\r\n";
    return bytes;
}

// Capital H is the spelling a first start creates. A folder that already holds hfood.txt keeps
// that name, which existingFileKeepsItsNameWhenWritten checks.
const char* const sheetFiles[] = {"indsave.txt", "Hfood.txt", "EXEsave.txt"};

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void firstStartCreatesEveryFile();
    void failureEndsStartupAndProtectsUnreadFiles();
    // Qt Test does not run a slot ending in _data as a test of its own: it calls it to fill a
    // table, then runs the slot of the same name once per row.
    void calculateIsOfferedOnSundayOnly_data();
    void calculateIsOfferedOnSundayOnly();
    void runningTotalPlacement_data();
    void runningTotalPlacement();
    void itemListsAreSortedIntoTheSheets();
    void runningTotalFileKeepsItsOtherLines();
    void existingFileKeepsItsNameWhenWritten();
    void startupLeavesMainPageAsIfChosenButRunsNoPageChange();
    void shortSheetTakesItsRowsBeforeItIsParked();
};

void StartupTest::firstStartCreatesEveryFile() {
    WindowFixture fixture;
    fixture.start();
    // In an empty folder the first sheet file is already missing and that ends the reading, so one
    // message is recorded, not one per file.
    QCOMPARE(fixture.errors, std::vector<std::string>{"Cannot open file indsave.txt."});
    fixture.stop();

    for (const char* name : sheetFiles)
        QCOMPARE(fixture.readFile(name), designSheetFile());
    for (const char* name : {"mem1.txt", "mem2.txt", "mem3.txt", "cfig.vtz"})
        QCOMPARE(fixture.readFile(name), QByteArray());
    QCOMPARE(fixture.readFile("tot.cfg"), QByteArray("0"));

    // The fixture keeps its errors across starts, so the expected message has to go before the
    // second start can be checked.
    fixture.errors.clear();
    fixture.start();
    QVERIFY(fixture.errors.empty());
    fixture.stop();
    // The item names of the first start are gone: the item files it left are empty, and column 0
    // is filled from them.
    for (const char* name : sheetFiles)
        QCOMPARE(fixture.readFile(name), rereadSheetFile(",MON,TUE,WED,THU,FRI,SAT,SUN"));
    QCOMPARE(fixture.readFile("tot.cfg"), QByteArray("0"));

    // From then on a start and an exit change nothing.
    fixture.start();
    fixture.stop();
    QVERIFY(fixture.errors.empty());
    for (const char* name : sheetFiles)
        QCOMPARE(fixture.readFile(name), rereadSheetFile(",MON,TUE,WED,THU,FRI,SAT,SUN"));
}

void StartupTest::failureEndsStartupAndProtectsUnreadFiles() {
    struct Row {
        const char* name;
        // Called after the standard files are written, so it damages a complete set, and its
        // relative names land in the fixture's folder.
        std::function<void()> damage;
        std::string message;
        QStringList unread; // present files whose start-up step did not complete
    };
    // These two lists follow the order in which startup reads: the three sheets, mem3.txt,
    // tot.cfg, mem1.txt, mem2.txt, cfig.vtz. A new startup step has to be entered at its place
    // here.
    const QStringList afterSheets = {"mem3.txt", "tot.cfg", "mem1.txt", "mem2.txt", "cfig.vtz"};
    const QStringList afterMem3 = {"tot.cfg", "mem1.txt", "mem2.txt", "cfig.vtz"};
    const std::vector<Row> rows = {
        {"indsave missing", [] { QFile::remove("indsave.txt"); }, "Cannot open file indsave.txt.",
         QStringList{"hfood.txt", "EXEsave.txt"} + afterSheets},
        {"hfood missing", [] { QFile::remove("hfood.txt"); }, "Cannot open file hfood.txt.",
         QStringList{"EXEsave.txt"} + afterSheets},
        {"EXEsave missing", [] { QFile::remove("EXEsave.txt"); }, "Cannot open file EXEsave.txt.",
         afterSheets},
        {"row count not a number", [] { WindowFixture::writeFile("hfood.txt", "ten\r\n8\r\n"); },
         "'ten' is not a valid integer value.",
         QStringList{"hfood.txt", "EXEsave.txt"} + afterSheets},
        {"column count with a trailing space",
         [] { WindowFixture::writeFile("EXEsave.txt", "101\r\n8 \r\n"); },
         "'8 ' is not a valid integer value.", QStringList{"EXEsave.txt"} + afterSheets},
        {"sheet file cut short",
         [] { WindowFixture::writeFile("indsave.txt", "101\r\n8\r\n,MON\r\n"); },
         "List index out of bounds (3)",
         QStringList{"indsave.txt", "hfood.txt", "EXEsave.txt"} + afterSheets},
        {"absurd row count", [] { WindowFixture::writeFile("indsave.txt", "2147483647\r\n8\r\n"); },
         "Sheet file indsave.txt has too many rows (2147483647; at most 10000)",
         QStringList{"indsave.txt", "hfood.txt", "EXEsave.txt"} + afterSheets},
        {"mem3 missing", [] { QFile::remove("mem3.txt"); }, "Cannot open file mem3.txt.",
         afterMem3},
        {"tot.cfg missing", [] { QFile::remove("tot.cfg"); }, "Cannot open file tot.cfg.",
         QStringList{"mem1.txt", "mem2.txt", "cfig.vtz"}},
        {"tot.cfg not a number", [] { WindowFixture::writeFile("tot.cfg", "lots\r\n"); },
         "'lots' is not a valid integer value.", afterMem3},
        {"tot.cfg empty", [] { WindowFixture::writeFile("tot.cfg", ""); },
         "'' is not a valid integer value.", afterMem3},
        {"mem1 missing", [] { QFile::remove("mem1.txt"); }, "Cannot open file mem1.txt.",
         QStringList{"mem2.txt", "cfig.vtz"}},
        {"mem2 missing", [] { QFile::remove("mem2.txt"); }, "Cannot open file mem2.txt.",
         QStringList{"cfig.vtz"}},
        {"cfig.vtz missing", [] { QFile::remove("cfig.vtz"); }, "Cannot open file cfig.vtz.",
         QStringList{}},
    };
    for (const Row& row : rows) {
        WindowFixture fixture;
        fixture.writeStandardFiles();
        row.damage();
        // Taken after the damage, so the broken file too must survive the exit byte for byte.
        std::map<QString, QByteArray> before;
        for (const QString& name : row.unread)
            before[name] = fixture.readFile(name);

        // The reference is good until stop(), which destroys the window, so the caption is checked
        // before that.
        MainWindow& window = fixture.start();
        QVERIFY2(fixture.errors == std::vector<std::string>{row.message},
                 qPrintable(
                     QString("%1: %2").arg(row.name, QString::fromStdString(fixture.lastError()))));
        // Everything after the failing step is missing: the caption is still the built one.
        QCOMPARE(window.windowTitle(), QStringLiteral("Vimtally"));
        fixture.stop();
        // The exit after a failed start must add no error of its own.
        QVERIFY2(fixture.errors.size() == 1, row.name);
        for (const auto& [name, bytes] : before)
            QVERIFY2(fixture.readFile(name) == bytes,
                     qPrintable(QString("%1: %2 was overwritten").arg(row.name, name)));
    }
}

void StartupTest::calculateIsOfferedOnSundayOnly_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("dayName");
    const QString names[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                             "Friday", "Saturday", "Sunday"};
    for (int i = 0; i < 7; ++i) {
        // 14 December 2026 is a Monday, so i = 6 gives Sunday the 20th.
        const QDate day = QDate(2026, 12, 14).addDays(i);
        QTest::newRow(qPrintable(names[i])) << day << names[i];
    }
}

void StartupTest::calculateIsOfferedOnSundayOnly() {
    QFETCH(QDate, day);
    QFETCH(QString, dayName);
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start(day);
    QCOMPARE(control<ClickableLabel>(window, "SHOWDAY")->text(), dayName);
    QCOMPARE(control<ColorButton>(window, "totalise")->isEnabled(), dayName == "Sunday");
    QVERIFY(!control<ColorButton>(window, "erase1")->isEnabled());
}

void StartupTest::runningTotalPlacement_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("left");
    // Six digits sit at x 970 and a seventh moves the label 9 pixels left, to 961. A minus sign
    // moves nothing: -000250 has seven characters and stays at 970. A leading $ marks hexadecimal,
    // so $10 is shown as 16.
    QTest::newRow("999999") << QByteArray("999999\r\n") << "999999" << 970;
    QTest::newRow("1000000") << QByteArray("1000000") << "1000000" << 961;
    QTest::newRow("negative") << QByteArray("-250\r\n") << "-000250" << 970;
    QTest::newRow("hexadecimal") << QByteArray("$10\r\n") << "000016" << 970;
}

void StartupTest::runningTotalPlacement() {
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QFETCH(int, left);
    WindowFixture fixture;
    fixture.writeStandardFiles();
    fixture.writeFile("tot.cfg", file);
    MainWindow& window = fixture.start();
    QCOMPARE(control<OutlinedLabel>(window, "runcap")->text(), shown);
    QCOMPARE(control<OutlinedLabel>(window, "runcap")->x(), left);
    QCOMPARE(control<OutlinedLabel>(window, "Gcap")->text(), QStringLiteral("000000"));
}

void StartupTest::itemListsAreSortedIntoTheSheets() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    // Upper and lower case sort together. The blank line sorts first and lands in the corner, row
    // 0, which puts the three items in rows 1 to 3.
    fixture.writeFile("mem1.txt", "Salmon\nrunner Beans\n\nCauliflower");
    fixture.writeFile("mem2.txt", "Cake\r\nbeer\r\n"); // no blank line: the corner stays empty
    MainWindow& window = fixture.start();

    const Sheet& health = control<SheetWidget>(window, "Health")->sheet();
    QCOMPARE(health.cell(0, 0), std::string(""));
    QCOMPARE(health.cell(0, 1), std::string("Cauliflower"));
    QCOMPARE(health.cell(0, 2), std::string("runner Beans"));
    QCOMPARE(health.cell(0, 3), std::string("Salmon"));
    QCOMPARE(health.cell(0, 4), std::string(""));
    QCOMPARE(health.cell(1, 0), std::string("MON"));
    const Sheet& indulge = control<SheetWidget>(window, "indulge")->sheet();
    QCOMPARE(indulge.cell(0, 0), std::string(""));
    QCOMPARE(indulge.cell(0, 1), std::string("beer"));
    QCOMPARE(indulge.cell(0, 2), std::string("Cake"));
    control<QTabWidget>(window, "Tabber")
        ->setCurrentIndex(4); // the Configure page shows the sorted list
    QCOMPARE(control<LineEditor>(window, "Memhealth")->toPlainText(),
             QStringLiteral("\nCauliflower\nrunner Beans\nSalmon\n"));

    fixture.stop();
    // The sorted order is what gets saved, and the last line gains an ending even though the file
    // read had none.
    QCOMPARE(fixture.readFile("mem1.txt"),
             QByteArray("\r\nCauliflower\r\nrunner Beans\r\nSalmon\r\n"));
    QCOMPARE(fixture.readFile("mem2.txt"), QByteArray("beer\r\nCake\r\n"));
}

void StartupTest::runningTotalFileKeepsItsOtherLines() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    // LF and a lone CR both count as line breaks and are written as CRLF, while the last line
    // stays without an ending.
    fixture.writeFile("tot.cfg", "1234\nsecond line\rthird");
    fixture.start();
    fixture.stop();
    QCOMPARE(fixture.readFile("tot.cfg"), QByteArray("1234\r\nsecond line\r\nthird"));
}

void StartupTest::existingFileKeepsItsNameWhenWritten() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    fixture.start();
    fixture.stop();
    // The name filter ignores case unless QDir::CaseSensitive is set, so a second file spelled
    // Hfood.txt would be listed too on a file system that tells the two apart.
    const QStringList names = QDir().entryList({"*food*"}, QDir::Files);
    QCOMPARE(names, QStringList{"hfood.txt"});
}

void StartupTest::startupLeavesMainPageAsIfChosenButRunsNoPageChange() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    MainWindow& window = fixture.start();
    QVERIFY(fixture.errors.empty());
    // This caption shows that startup got through; after a failed step it is still the plain
    // "Vimtally".
    QCOMPARE(window.windowTitle(), QStringLiteral("Vimtally <Main Screen>"));
    QCOMPARE(control<QLabel>(window, "statcap")->text(),
             QStringLiteral("Calculate/Delete Buttons are Available at end of Week"));
    QCOMPARE(control<QTabWidget>(window, "Tabber")->currentIndex(), 0);
    QVERIFY(!control<ScrollingCredits>(window, "helper")->animate());
}

// A sheet file of fewer rows than are shown takes them before its items title it, so the sheet
// is titled whole and parked like the others.
void StartupTest::shortSheetTakesItsRowsBeforeItIsParked() {
    WindowFixture fixture;
    fixture.writeStandardFiles();
    QByteArray sheet = "50\r\n8\r\n,MON,TUE,WED,THU,FRI,SAT,SUN\r\n";
    for (int row = 1; row < 50; ++row)
        sheet += ",,,,,,,\r\n";
    fixture.writeFile("EXEsave.txt", sheet);
    MainWindow& window = fixture.start();
    const Sheet& exercise = control<SheetWidget>(window, "exergrid")->sheet();
    QCOMPARE(exercise.rowCount(), 101);
    QVERIFY(exercise.isParked());
    // Sorted, mem3.txt gives the blank line, Cycling and Swimming, so Swimming belongs in row 2.
    QCOMPARE(exercise.cell(0, 2), std::string("Swimming"));
    QVERIFY(control<SheetWidget>(window, "Health")->sheet().isParked());
    fixture.stop();
    // The file is written with the grown row count, not with the 50 it was read with.
    QVERIFY(fixture.readFile("EXEsave.txt").startsWith("101\r\n8\r\n"));
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
