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

// The whole window as a screen reader reaches it: every interface of every page, asked what a
// reader may ask, with arguments in range and far out of it. A call that never returns, or that
// gives the platform bridge something it cannot use, would hang or crash the program with the
// week unsaved.
class TestAccessibleWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readingToTheEnd_data();
    void readingToTheEnd();
    void everyInterfaceTakesArgumentsOutOfRange();
    void tableQueriesOutsideTheTableGiveACell();
};

namespace {

// Stands in for the system's browser, which a pressed link would open.
class NoBrowser : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl&) {}
};

// Offsets around a count: the ends of int, -1 (the end of a text), the count, one past it, 0.
std::vector<int> outOfRange(int count) {
    return {-1, INT_MIN, INT_MAX, count, count + 1, 0};
}

const QAccessible::TextBoundaryType boundaries[] = {
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};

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

// Every interface reachable from the window: its tree, and each widget's own (a box a reader
// meets only by its focus, an editor that is hidden now).
QList<QAccessibleInterface*> everyInterface(QWidget* window) {
    QList<QAccessibleInterface*> found;
    QSet<QAccessibleInterface*> seen;
    QList<QAccessibleInterface*> toVisit{QAccessible::queryAccessibleInterface(window)};
    for (QWidget* widget : window->findChildren<QWidget*>())
        toVisit.append(QAccessible::queryAccessibleInterface(widget));
    while (!toVisit.isEmpty()) {
        QAccessibleInterface* iface = toVisit.takeLast();
        if (!iface || seen.contains(iface))
            continue;
        seen.insert(iface);
        found.append(iface);
        for (int i = 0; i < iface->childCount(); ++i)
            toVisit.append(iface->child(i));
    }
    return found;
}

QString describe(QAccessibleInterface* iface) {
    return QStringLiteral("%1 %2 %3")
        .arg(iface->object() ? iface->object()->objectName() : QStringLiteral("(part)"))
        .arg(int(iface->role()))
        .arg(iface->text(QAccessible::Name).left(30));
}

void askText(QAccessibleInterface* iface, QAccessibleTextInterface* text) {
    const int count = text->characterCount();
    for (int offset : outOfRange(count)) {
        for (QAccessible::TextBoundaryType boundary : boundaries) {
            using Ask = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType,
                                                              int*, int*) const;
            for (Ask ask : {&QAccessibleTextInterface::textBeforeOffset,
                            &QAccessibleTextInterface::textAtOffset,
                            &QAccessibleTextInterface::textAfterOffset}) {
                int start = -2;
                int end = -2;
                const QString item = (text->*ask)(offset, boundary, &start, &end);
                // What a reader is given lies in the text, and is the text it says it is.
                QVERIFY2(start >= 0 && start <= end && end <= text->characterCount(),
                         qPrintable(QStringLiteral("%1: offset %2, boundary %3: %4..%5")
                                        .arg(describe(iface))
                                        .arg(offset)
                                        .arg(int(boundary))
                                        .arg(start)
                                        .arg(end)));
                QCOMPARE(item, text->text(start, end));
            }
        }
        for (int other : outOfRange(count))
            text->text(offset, other);
        text->characterRect(offset);
        int start = 0;
        int end = 0;
        text->attributes(offset, &start, &end);
        text->selection(offset, &start, &end);
        text->scrollToSubstring(offset, count);
        text->setCursorPosition(offset);
        text->setSelection(offset, offset, count);
        text->setSelection(0, offset, INT_MAX);
        text->addSelection(offset, INT_MIN);
        text->removeSelection(offset);
    }
    text->offsetAtPoint(QPoint(INT_MAX, INT_MIN));
    // Nothing lies outside the text; the bridge measures a range offset by offset.
    for (int offset : {-1, INT_MIN, count + 1, INT_MAX})
        QVERIFY2(text->characterRect(offset).isEmpty(), qPrintable(describe(iface)));
}

void askEditableText(QAccessibleEditableTextInterface* edit, int count) {
    for (int offset : outOfRange(count)) {
        edit->insertText(offset, QStringLiteral("x"));
        edit->replaceText(offset, INT_MAX, QStringLiteral("y"));
        edit->deleteText(INT_MIN, offset);
    }
}

void askTable(QAccessibleTableInterface* table) {
    for (int row : outOfRange(table->rowCount())) {
        table->rowDescription(row);
        table->isRowSelected(row);
        table->selectRow(row);
        table->unselectRow(row);
        for (int column : outOfRange(table->columnCount())) {
            table->columnDescription(column);
            table->isColumnSelected(column);
            table->selectColumn(column);
            table->unselectColumn(column);
            // The bridge uses the cell at any row and column as a cell, unchecked.
            QAccessibleInterface* cell = table->cellAt(row, column);
            QVERIFY(cell);
            QAccessibleTableCellInterface* asCell = cell->tableCellInterface();
            QVERIFY(asCell);
            asCell->isSelected();
            asCell->rowExtent();
            asCell->columnExtent();
            asCell->columnHeaderCells();
            asCell->rowHeaderCells();
        }
    }
    table->selectedCells();
    table->selectedRows();
    table->selectedColumns();
}

void askCell(QAccessibleTableCellInterface* cell) {
    cell->isSelected();
    cell->columnHeaderCells();
    cell->rowHeaderCells();
    cell->columnIndex();
    cell->rowIndex();
    cell->table();
}

void askValue(QAccessibleValueInterface* value) {
    for (const QVariant& v : {QVariant(INT_MIN), QVariant(INT_MAX), QVariant(-1), QVariant(1e300),
                              QVariant(QStringLiteral("x")), QVariant()})
        value->setCurrentValue(v);
    value->currentValue();
    value->minimumStepSize();
}

// Actions are asked by names no interface has; the real ones act as a click would.
void askAction(QAccessibleActionInterface* action) {
    for (const QString& name : action->actionNames()) {
        action->keyBindingsForAction(name);
        action->localizedActionDescription(name);
    }
    for (const QString& name : {QString(), QStringLiteral("nonsense")}) {
        action->doAction(name);
        action->keyBindingsForAction(name);
    }
}

void askInterface(QAccessibleInterface* iface) {
    // The bridge answers a negative child index itself (Qt's own menu would read before its
    // actions).
    const int children = iface->childCount();
    for (int index : {children, children + 1, INT_MAX})
        iface->child(index);
    iface->childAt(INT_MAX, INT_MIN);
    iface->childAt(-1, -1);
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                                QAccessible::Help, QAccessible::Accelerator})
        iface->text(t);
    iface->state();
    iface->rect();
    iface->parent();
    iface->focusChild();
}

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

void TestAccessibleWindow::everyInterfaceTakesArgumentsOutOfRange() {
    TypedWindow typed;
    auto* tabs = typed.window->findChild<QTabWidget*>();
    QVERIFY(tabs);
    // Each page in turn, shown as its tab shows it, so that what only a shown page makes exists.
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        QTest::qWait(0);
        const QList<QAccessibleInterface*> interfaces = everyInterface(typed.window);
        QVERIFY(interfaces.size() > 100);
        for (QAccessibleInterface* iface : interfaces) {
            if (!iface->isValid())
                continue;
            askInterface(iface);
            if (QAccessibleTextInterface* text = iface->textInterface()) {
                askText(iface, text);
                if (QTest::currentTestFailed())
                    return;
            }
            if (QAccessibleEditableTextInterface* edit = iface->editableTextInterface())
                askEditableText(
                    edit, iface->textInterface() ? iface->textInterface()->characterCount() : 0);
            if (QAccessibleTableInterface* table = iface->tableInterface()) {
                askTable(table);
                if (QTest::currentTestFailed())
                    return;
            }
            if (QAccessibleTableCellInterface* cell = iface->tableCellInterface())
                askCell(cell);
            if (QAccessibleValueInterface* value = iface->valueInterface())
                askValue(value);
            if (QAccessibleActionInterface* action = iface->actionInterface())
                askAction(action);
        }
    }
    // The window still closes in order, its week saved whole.
    typed.fixture.session->save();
    QVERIFY(typed.fixture.session->savedWhole());
    QCOMPARE(typed.fixture.errors, std::vector<std::string>());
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
