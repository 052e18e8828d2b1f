#include "ui/accessibility/accessible_factory.h"
#include "ui/controls/outlined_label.h"
#include "ui/line_editor/line_editor.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QSet>
#include <QTabWidget>
#include <climits>
#include <vector>

using namespace vimtally;
using namespace vimtally::testing;

// The whole window as a screen reader reaches it. A call that never returns, or that gives the
// platform bridge something it cannot use, would hang or crash the program with the week unsaved.
class TestAccessibleWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readingToTheEnd_data();
    void readingToTheEnd();
    void tableQueriesOutsideTheTableGiveACell();
};

namespace {

// Stands in for the system's browser, which a pressed link would open.
class NoBrowser : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl&) {}
};

// The window with a line typed on the empty last line of the healthy food list, whose text then
// ends in a word and a sentence.
struct TypedWindow {
    WindowFixture fixture;
    MainWindow* window = nullptr;
    LineEditor* list = nullptr;

    TypedWindow() {
        WindowFixture::writeStandardFiles();
        window = &fixture.start();
        list = control<LineEditor>(*window, "Memhealth");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(list, QStringLiteral("Eat peas. Fresh fish"));
    }
};

} // namespace

void TestAccessibleWindow::initTestCase() {
    installAccessibleInterfaces();
    static NoBrowser noBrowser;
    for (const char* scheme : {"http", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &noBrowser, "open");
}

void TestAccessibleWindow::readingToTheEnd_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("side"); // -1 before, 0 at, 1 after
    QTest::addColumn<int>("boundary");
    QTest::addColumn<bool>("atEnd"); // the offset the text's length, else -1
    QTest::addColumn<QString>("item");

    const QString title = QStringLiteral("title");
    const QString list = QStringLiteral("Memhealth");
    const QString lastLine = QStringLiteral("Eat peas. Fresh fish");
    for (bool atEnd : {false, true}) {
        const char* how = atEnd ? "at the length" : "at -1";
        const auto row = [how](const char* name) -> QTestData& {
            return QTest::addRow("%s %s", name, how);
        };
        row("title: word at") << title << 0 << int(QAccessible::WordBoundary) << atEnd
                              << QStringLiteral("Vimtally");
        row("title: sentence at") << title << 0 << int(QAccessible::SentenceBoundary) << atEnd
                                  << QStringLiteral("Vimtally");
        row("title: character at")
            << title << 0 << int(QAccessible::CharBoundary) << atEnd << QString();
        row("title: character before")
            << title << -1 << int(QAccessible::CharBoundary) << atEnd << QStringLiteral("y");
        row("title: word after") << title << 1 << int(QAccessible::WordBoundary) << atEnd
                                 << QString();
        row("title: the whole") << title << 0 << int(QAccessible::NoBoundary) << atEnd
                                << QStringLiteral("Vimtally");
        row("list: word at") << list << 0 << int(QAccessible::WordBoundary) << atEnd
                             << QStringLiteral("fish");
        row("list: word before") << list << -1 << int(QAccessible::WordBoundary) << atEnd
                                 << QStringLiteral(" ");
        row("list: sentence at") << list << 0 << int(QAccessible::SentenceBoundary) << atEnd
                                 << QStringLiteral("Fresh fish");
        row("list: sentence before") << list << -1 << int(QAccessible::SentenceBoundary) << atEnd
                                     << QStringLiteral("Eat peas. ");
        row("list: sentence after")
            << list << 1 << int(QAccessible::SentenceBoundary) << atEnd << QString();
        row("list: line at") << list << 0 << int(QAccessible::LineBoundary) << atEnd << lastLine;
        row("list: paragraph at") << list << 0 << int(QAccessible::ParagraphBoundary) << atEnd
                                  << lastLine;
    }
}

// A reader reads the last word or sentence of a text it has just heard typed; the toolkit's
// own answer for those never returns there.
void TestAccessibleWindow::readingToTheEnd() {
    QFETCH(QString, control);
    QFETCH(int, side);
    QFETCH(int, boundary);
    QFETCH(bool, atEnd);
    QFETCH(QString, item);

    TypedWindow typed;
    QCOMPARE(typed.list->toPlainText(),
             QStringLiteral("\nCauliflower\nRunner Beans\nSalmon\nEat peas. Fresh fish"));
    QWidget* widget = typed.window->findChild<QWidget*>(control);
    QVERIFY(widget);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(widget)->textInterface();
    QVERIFY(text);
    const int count = text->characterCount();
    const int offset = atEnd ? count : -1;
    const auto type = QAccessible::TextBoundaryType(boundary);
    int start = -2;
    int end = -2;
    const QString read = side < 0   ? text->textBeforeOffset(offset, type, &start, &end)
                         : side > 0 ? text->textAfterOffset(offset, type, &start, &end)
                                    : text->textAtOffset(offset, type, &start, &end);
    QCOMPARE(read, item);
    QCOMPARE(text->text(start, end), item);
    // Nothing lies after the end, nor a character at it; what lies at or just before the end
    // reaches it.
    if (item.isEmpty())
        QCOMPARE(start, count);
    else if (side == 0 || boundary == QAccessible::CharBoundary)
        QCOMPARE(end, count);
}

// The platform bridge asks for the cell at a row and column and reads it without a check (AT-SPI
// IsSelected(-1, -1), GetRowExtentAt, GetRowColumnExtentsAtIndex): outside the table it is given a
// cell that lies nowhere and is none of the table's.
void TestAccessibleWindow::tableQueriesOutsideTheTableGiveACell() {
    TypedWindow typed;
    auto* sheet = control<QWidget>(*typed.window, "Health");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(sheet);
    QAccessibleTableInterface* table = iface->tableInterface();
    QVERIFY(table);
    struct Place {
        int row;
        int column;
    };
    for (const Place place : {Place{-1, -1}, Place{INT_MIN, 0}, Place{0, INT_MAX},
                              Place{table->rowCount(), 0}, Place{0, table->columnCount()}}) {
        QAccessibleInterface* none = table->cellAt(place.row, place.column);
        QVERIFY(none);
        QAccessibleTableCellInterface* cell = none->tableCellInterface();
        QVERIFY(cell);
        QVERIFY(!cell->isSelected());
        QCOMPARE(cell->rowExtent(), 0);
        QCOMPARE(cell->columnExtent(), 0);
        QCOMPARE(cell->rowIndex(), -1);
        QCOMPARE(cell->columnIndex(), -1);
        QCOMPARE(iface->indexOfChild(none), -1);
        QVERIFY(none->rect().isEmpty());
    }
    // Inside, the cell is the table's own.
    QAccessibleInterface* first = table->cellAt(0, 0);
    QCOMPARE(first->tableCellInterface()->rowIndex(), 0);
    QVERIFY(iface->indexOfChild(first) >= 0);
}

QTEST_MAIN(TestAccessibleWindow)
#include "tst_accessible_window.moc"
