#include "ui/accessibility/accessible_factory.h"
#include "ui/sheet/sheet_widget.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

using namespace vimtally;

namespace {

QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
    if (!found)
        qFatal("no accessible interface");
    return found;
}

// The mouse events that reach a widget, each as a line with its button, modifiers and point.
class MouseLog : public QObject {
public:
    explicit MouseLog(QStringList& log) : log_(log) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const bool press = event->type() == QEvent::MouseButtonPress;
        if (press || event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            log_ << QStringLiteral("%1 %2 %3 %4,%5")
                        .arg(press ? QStringLiteral("down") : QStringLiteral("up"))
                        .arg(int(mouse->button()))
                        .arg(int(mouse->modifiers()))
                        .arg(mouse->position().toPoint().x())
                        .arg(mouse->position().toPoint().y());
        }
        return false;
    }

private:
    QStringList& log_;
};

// A shown sheet of 30 rows, day titles across and items down, and what reaches it and what it
// tells its window: each mouse event and signal as a line.
struct ShownSheet {
    ShownSheet() {
        sheet.setRowCount(30);
        sheet.setColTitles({"", "MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"});
        sheet.setRowTitles({"", "Salmon", "Beans", "Cake"});
        sheet.setSelection({-1, -1}, {-1, -1}); // parked
        view = std::make_unique<SheetWidget>(sheet);
        view->resize(700, 200);
        QObject::connect(view.get(), &SheetWidget::clicked, view.get(), [this] {
            log << QStringLiteral("click %1,%2").arg(sheet.current().col).arg(sheet.current().row);
        });
        QObject::connect(view.get(), &SheetWidget::released, view.get(),
                         [this] { log << QStringLiteral("released"); });
        view->viewport()->installEventFilter(&mouseLog);
    }

    [[nodiscard]] bool show() {
        view->show();
        view->activateWindow();
        return QTest::qWaitForWindowActive(view.get());
    }

    QAccessibleInterface* cell(CellPos pos) {
        return accessible(view.get())->child(view->accessibleIndex(pos));
    }

    QStringList log;
    MouseLog mouseLog{log};
    Sheet sheet;
    std::unique_ptr<SheetWidget> view;
};

} // namespace

// What a reader does on a sheet: press a cell, follow the keyboard into the in-place editor.
class TestAccessibleSheetInput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installAccessibleInterfaces(); }

    void pressActionIsAMouseClick();
    void pressActionScrollsTheCellIntoView();
    void onlyShownDayCellsArePressed();
    void editorReadsAsItsCell();
};

// The sheet and its window cannot tell the press action from a left click on the cell's middle:
// the same signals, points and current cell.
void TestAccessibleSheetInput::pressActionIsAMouseClick() {
    const CellPos target{3, 2};
    ShownSheet clicked;
    QVERIFY(clicked.show());
    QTest::mouseClick(clicked.view->viewport(), Qt::LeftButton, {},
                      clicked.view->cellRect(target).center());

    ShownSheet pressed;
    QVERIFY(pressed.show());
    QAccessibleInterface* cell = pressed.cell(target);
    QCOMPARE(cell->actionInterface()->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});
    cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(pressed.log.isEmpty()); // the press comes from the event loop, as the mouse's does
    QTRY_COMPARE(pressed.log.size(), clicked.log.size());
    QCOMPARE(pressed.log, clicked.log);
    QCOMPARE(pressed.log.value(1), QStringLiteral("click 3,2"));
    QCOMPARE(pressed.sheet.current(), clicked.sheet.current());
    QCOMPARE(pressed.view->hasFocus() || pressed.view->isAncestorOf(QApplication::focusWidget()),
             true);
}

// A cell out of view is scrolled in by the scroll bar, as a user would, and then pressed.
void TestAccessibleSheetInput::pressActionScrollsTheCellIntoView() {
    ShownSheet shown;
    QVERIFY(shown.show());
    const CellPos below{5, 25};
    QVERIFY(shown.view->cellRect(below).isEmpty());
    shown.cell(below)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!shown.view->cellRect(below).isEmpty());
    QTRY_COMPARE(shown.log.value(1), QStringLiteral("click 5,25"));
}

void TestAccessibleSheetInput::onlyShownDayCellsArePressed() {
    ShownSheet shown;
    QVERIFY(shown.cell({3, 2})->actionInterface()->actionNames().isEmpty()); // not shown yet
    QVERIFY(shown.show());
    for (CellPos title : {CellPos{0, 0}, CellPos{3, 0}, CellPos{0, 2}}) {
        QAccessibleActionInterface* actions = shown.cell(title)->actionInterface();
        QVERIFY(actions->actionNames().isEmpty());
        actions->doAction(QAccessibleActionInterface::pressAction());
    }
    shown.view->setEnabled(false);
    shown.cell({3, 2})->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // A press is posted: once what is posted is handled, it would have happened.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(shown.log.isEmpty());
}

// The in-place editor reads as the cell it stands on, under that cell's index, with its day and
// item; it never says it is focused itself, so a reader takes the focus from the announcement
// of it and speaks the cell then (see SheetEditorAccessible).
void TestAccessibleSheetInput::editorReadsAsItsCell() {
    ShownSheet shown;
    shown.sheet.setCell(3, 2, "Y");
    QVERIFY(shown.show());
    QTest::mouseClick(shown.view->viewport(), Qt::LeftButton, {},
                      shown.view->cellRect({3, 2}).center());
    QVERIFY(shown.view->isEditorVisible());
    QVERIFY(shown.view->editor()->hasFocus());

    QAccessibleInterface* table = accessible(shown.view.get());
    QAccessibleInterface* editor = accessible(shown.view->editor());
    QCOMPARE(editor->role(), QAccessible::Cell);
    QCOMPARE(editor->parent(), table);
    QCOMPARE(table->indexOfChild(editor), shown.view->accessibleIndex({3, 2}));
    QCOMPARE(editor->text(QAccessible::Name), QStringLiteral("Y"));
    QCOMPARE(editor->text(QAccessible::Description), QStringLiteral("Beans, WED"));
    QVERIFY(!editor->state().focused);
    QAccessibleTextInterface* text = editor->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("Y"));
    QAccessibleTableCellInterface* cell = editor->tableCellInterface();
    QVERIFY(cell);
    QCOMPARE(cell->rowIndex(), 1);
    QCOMPARE(cell->columnIndex(), 2);
    QCOMPARE(cell->table(), table);
    QCOMPARE(cell->columnHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("WED"));
    QCOMPARE(cell->rowHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("Beans"));

    // On another cell it reads as that one; hidden, as none.
    QTest::mouseClick(shown.view->viewport(), Qt::LeftButton, {},
                      shown.view->cellRect({1, 3}).center());
    QCOMPARE(table->indexOfChild(editor), shown.view->accessibleIndex({1, 3}));
    QCOMPARE(editor->text(QAccessible::Description), QStringLiteral("Cake, MON"));
    shown.view->editor()->hide();
    QCOMPARE(table->indexOfChild(editor), -1);
    QVERIFY(!editor->tableCellInterface());
}

QTEST_MAIN(TestAccessibleSheetInput)
#include "tst_accessible_sheet_input.moc"
