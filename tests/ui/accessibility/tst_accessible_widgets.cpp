/*
 * Checks what an assistive technology gets from the application's widgets: roles, names, states,
 * actions, tables and screen positions. The tests build a widget, ask Qt for its interface through
 * accessible(), then change the widget or act through the interface and compare the two sides.
 * Many keep one interface across a change, which shows that answers are worked out when asked for
 * and not stored. The interfaces depend on the factories that initTestCase() installs before the
 * other tests run. Sheets are addressed by column and row with the titles included, their
 * accessible tables by row and column without them.
 */
#include "ui/accessibility/accessible_factory.h"
#include "ui/accessibility/adjustor_accessible.h"
#include "ui/accessibility/announcement.h"
#include "ui/chart/weekly_totals_chart.h"
#include "ui/controls/color_button.h"
#include "ui/controls/hot_label.h"
#include "ui/controls/outlined_label.h"
#include "ui/help/adjustor.h"
#include "ui/help/scrolling_credits.h"
#include "ui/sheet/sheet_widget.h"
#include "ui/status/status_bar.h"
#include "ui/weekly_totals_model.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <climits>

using namespace vimtally;

// Stands in for the system's browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by its name, given as a string, so it has to stay a slot called
    // "open" that takes a QUrl.
    void open(const QUrl& url) { opened << url; }
};

namespace {

// Ends the run at once when there is no interface, so callers can use the result unchecked. Qt's
// accessibility cache owns the interface; nobody here deletes it.
QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
    if (!found)
        qFatal("no accessible interface");
    return found;
}

// Uses each child unchecked, so an interface that counts more children than it can return would
// crash here.
QStringList childNames(QAccessibleInterface* parent) {
    QStringList names;
    for (int i = 0; i < parent->childCount(); ++i)
        names << parent->child(i)->text(QAccessible::Name);
    return names;
}

// Counts the interfaces Qt is asked to make, without making any.
int factoryCalls = 0;
// Returning null tells Qt that this factory does not serve the object, so the count goes up
// without an interface coming from here.
QAccessibleInterface* countingFactory(const QString&, QObject*) {
    ++factoryCalls;
    return nullptr;
}

// An 8 x 4 sheet: day titles across, items down, a mark and an ampersand in the body.
void fillSheet(Sheet& sheet) {
    // The four rows include the title row, which leaves three items below it.
    sheet.setRowCount(4);
    sheet.setColTitles({"", "MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"});
    sheet.setRowTitles({"", "Salmon", "Beans", "Cake"});
    // Column first, then row: 3,2 is Wednesday's Beans, which the accessible table, counting
    // without titles and row first, calls row 1, column 2.
    sheet.setCell(3, 2, "Y");
    sheet.setCell(7, 3, "Fish & Chips");
    sheet.setSelection({-1, -1}, {-1, -1}); // parked
}

} // namespace

class TestAccessibleWidgets : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots. Without it the interfaces would be Qt's own
    // and not those under test.
    void initTestCase() { installAccessibleInterfaces(); }

    void nothingIsMadeWhileNoneListens();

    void colorButtonName_data();
    void colorButtonName();
    void colorButtonStateAndPress();
    void checkableColorButtonKeepsItsState();
    void outlinedLabelIsStaticText();
    void namedReadOutReadsNameAndText();
    void webLinkNamesAndOpensItsAddress();

    void adjustorValue();
    void adjustorArrows();
    void adjustorCaptionStandsForItsNumberBox();

    void statusPanelsComeFirst();
    void helpTextWithoutCodes();
    void chartReadsItsCaption();
    void weeklyTotalsListReadsItsRows();
    void pageStackListsOnlyThePageShown();

    void sheetTableShape();
    void sheetCellsAndHeaders();
    void sheetChildrenRoundTrip();
    void sheetCurrentCellAndSelection();
    void sheetNamedAfterItsPage();
};

// The widgets announce changes only while an assistive technology listens; until one does, not
// even an interface is made.
void TestAccessibleWidgets::nothingIsMadeWhileNoneListens() {
    // A precondition: with a listener present the widgets would rightly make interfaces, and a
    // count of zero would prove nothing.
    QVERIFY(!QAccessible::isActive());
    Sheet sheet;
    SheetWidget sheetView(sheet);
    OutlinedLabel label;
    HotLabel link;
    Adjustor adjustor;
    StatusBar bar;
    bar.setPanelWidths({100, 100});
    ScrollingCredits help;

    // The counting starts after the widgets are built, so it covers just the changes below, each
    // of which a listener would want to hear about.
    factoryCalls = 0;
    QAccessible::installFactory(&countingFactory);
    sheet.setCell(2, 2, "Y");
    sheet.setRowCount(50);
    sheet.setSelection({2, 2}, {2, 2});
    label.setText(QStringLiteral("000030"));
    link.setUrl(QStringLiteral("https://example.org"));
    adjustor.requestPosition(20);
    adjustor.setRange(30, 40);
    bar.setPanelText(1, QStringLiteral("   12:00:00"));
    help.setCredits({QStringLiteral("line")});
    announceAsNotification(&label, QStringLiteral("Week score 000030"));
    // Comes before the checks because a failing check returns from the function, which would leave
    // the counting factory installed for the tests that follow.
    QAccessible::removeFactory(&countingFactory);
    QCOMPARE(factoryCalls, 0);
    // The label has no parent, so window() is the label itself; the announcement must not have
    // left a dynamic property on it.
    QVERIFY(label.window()->dynamicPropertyNames().isEmpty());
}

// A single ampersand marks the shortcut letter and is dropped, a doubled one stands for a real
// ampersand. So "Fish && &Chips" keeps one of its three.
void TestAccessibleWidgets::colorButtonName_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::newRow("accelerator") << "&Calculate"
                                 << "Calculate";
    QTest::newRow("plain") << "Delete"
                           << "Delete";
    QTest::newRow("doubled ampersand") << "Fish && &Chips"
                                       << "Fish & Chips";
}

void TestAccessibleWidgets::colorButtonName() {
    QFETCH(QString, caption);
    QFETCH(QString, name);
    ColorButton button;
    button.setText(caption);
    QAccessibleInterface* iface = accessible(&button);
    QCOMPARE(iface->role(), QAccessible::PushButton);
    QCOMPARE(iface->text(QAccessible::Name), name);
}

void TestAccessibleWidgets::colorButtonStateAndPress() {
    ColorButton button;
    button.setText(QStringLiteral("&Calculate"));
    // The tool tip becomes the description unchanged, line break included.
    button.setToolTip(QStringLiteral("Calculate Score for Week\nMonday to Sunday."));
    QSignalSpy clicked(&button, &ColorButton::clicked);
    QAccessibleInterface* iface = accessible(&button);
    QCOMPARE(iface->text(QAccessible::Description), button.toolTip());

    button.setEnabled(false);
    QVERIFY(iface->state().disabled);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!button.isDown()); // a press would hold the button down at once
    // Lets anything posted by the press arrive first; otherwise a click that comes late would be
    // missed by the count.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(clicked.size(), 0);

    button.setEnabled(true);
    QVERIFY(!iface->state().disabled);
    QVERIFY(iface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The click need not have happened when doAction() returns, so the comparison is repeated
    // until it holds or the wait runs out.
    QTRY_COMPARE(clicked.size(), 1);
}

// The arm button, made checkable by its page, keeps whether its sheet is armed: a reader hears
// that as a check box's state, and its press action still clicks, so the page arms as on a click.
void TestAccessibleWidgets::checkableColorButtonKeepsItsState() {
    ColorButton button;
    button.setText(QStringLiteral("Click Each Time to Select"));
    QAccessibleInterface* iface = accessible(&button);
    // Button and PushButton are two names for the same role in Qt, so this agrees with the role
    // checked in colorButtonName().
    QCOMPARE(iface->role(), QAccessible::Button);
    QVERIFY(!iface->state().checkable);

    button.setCheckable(true);
    QSignalSpy clicked(&button, &ColorButton::clicked);
    // The interface was made while the button was still plain, so the role has to follow the
    // button's present setting.
    QCOMPARE(iface->role(), QAccessible::CheckBox);
    QVERIFY(iface->state().checkable);
    QVERIFY(!iface->state().checked);
    // Only the first name is compared, so the button may offer more actions after the press.
    QCOMPARE(iface->actionInterface()->actionNames().first(),
             QAccessibleActionInterface::pressAction());
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(clicked.size(), 1);
    // The one click has switched the button from unchecked to checked, as a click of the mouse
    // would.
    QVERIFY(iface->state().checked);
    // Held down it is not "pressed": only the checked state is announced to a reader.
    button.setChecked(false);
    button.setDown(true);
    QVERIFY(!iface->state().pressed);
    QVERIFY(!iface->state().checked);
}

void TestAccessibleWidgets::outlinedLabelIsStaticText() {
    OutlinedLabel label;
    label.setText(QStringLiteral("000000"));
    QAccessibleInterface* iface = accessible(&label);
    QCOMPARE(iface->role(), QAccessible::StaticText);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("000000"));
    label.setText(QStringLiteral("-00020"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("-00020"));
    QAccessibleTextInterface* text = iface->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 6);
    // The end offset is exclusive: 1 to 4 takes the characters at 1, 2 and 3 of "-00020", which
    // are three zeros.
    QCOMPARE(text->text(1, 4), QStringLiteral("000"));
}

// A read-out its page names says what it counts and what it shows, as one name a reader's review
// of the screen speaks; the text interface holds what it shows.
void TestAccessibleWidgets::namedReadOutReadsNameAndText() {
    OutlinedLabel label;
    label.setText(QStringLiteral("000030"));
    label.setAccessibleName(QStringLiteral("Week score"));
    QAccessibleInterface* iface = accessible(&label);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Week score 000030"));
    label.setText(QStringLiteral("-00020"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Week score -00020"));
    QAccessibleTextInterface* text = iface->textInterface();
    // The text interface leaves out "Week score", so offsets count within the six characters on
    // display and not within the longer name.
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("-00020"));
}

void TestAccessibleWidgets::webLinkNamesAndOpensItsAddress() {
    const QString address = QStringLiteral("https://vimtally.example.org/");
    UrlRecorder browser;
    // Sends https addresses to the recorder before anything is pressed, so the test opens no real
    // browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    HotLabel link;
    link.setUrl(address);
    link.setToolTip(QStringLiteral("Author's WebSite"));
    QAccessibleInterface* iface = accessible(&link);
    QCOMPARE(iface->role(), QAccessible::Link);
    QCOMPARE(iface->text(QAccessible::Name), address);
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Author's WebSite"));
    QVERIFY(iface->state().linked);

    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Compared without waiting: the link opens its address within doAction(), unlike the colour
    // button, whose click may come later.
    QCOMPARE(browser.opened, QList<QUrl>{QUrl(address)});
    link.setEnabled(false);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Follows the press on the disabled link, so an address opened by that press would still have
    // reached the recorder and made the count 2.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(browser.opened.size(), 1);
}

void TestAccessibleWidgets::adjustorValue() {
    Adjustor adjustor;
    adjustor.setRange(10, 100);
    adjustor.setSmallAdjustment(5);
    adjustor.setBigAdjustment(10);
    adjustor.requestPosition(10);
    adjustor.setAccessibleName(QStringLiteral("Scroll speed"));
    QSignalSpy adjusted(&adjustor, &Adjustor::adjusted);
    QAccessibleInterface* iface = accessible(&adjustor);
    QCOMPARE(iface->role(), QAccessible::SpinBox);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Scroll speed"));
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("10"));
    QVERIFY(iface->state().focusable);
    QAccessibleValueInterface* value = iface->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 10);
    QCOMPARE(value->minimumValue().toInt(), 10);
    QCOMPARE(value->maximumValue().toInt(), 100);
    // The step reported is the small adjustment, 5, and not the big one, 10.
    QCOMPARE(value->minimumStepSize().toInt(), 5);

    // A value is requested like a typed one: accepted within the range, ignored outside.
    value->setCurrentValue(40);
    // A value accepted through the interface reaches the position and the number box and is
    // signalled once, just as if a user had entered it.
    QCOMPARE(adjustor.position(), 40);
    QCOMPARE(adjustor.numberBox()->text(), QStringLiteral("40"));
    QCOMPARE(adjusted.size(), 1);
    // 150 lies above the range and 5 below it. Neither is clamped to the nearest end: the position
    // stays at 40 and no further signal is sent.
    value->setCurrentValue(150);
    value->setCurrentValue(5);
    QCOMPARE(adjustor.position(), 40);
    QCOMPARE(adjusted.size(), 1);

    // Each action moves by the small adjustment: 40 + 5 = 45, then 45 - 5 - 5 = 35.
    iface->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    QCOMPARE(value->currentValue().toInt(), 45);
    iface->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    iface->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    QCOMPARE(value->currentValue().toInt(), 35);
}

// Where the number box shows the position, a caption reads it with the adjustor's name; the box
// itself is no child, so a reader never follows its caret.
void TestAccessibleWidgets::adjustorCaptionStandsForItsNumberBox() {
    Adjustor adjustor;
    adjustor.setRange(10, 100);
    adjustor.requestPosition(10);
    adjustor.setAccessibleName(QStringLiteral("Scroll speed"));
    adjustor.resize(65, 57);
    QAccessibleInterface* iface = accessible(&adjustor);
    // The five children are the four arrow buttons and the caption; the number box is not counted.
    QCOMPARE(iface->childCount(), 5);
    QAccessibleInterface* caption = iface->child(AdjustorAccessible::captionIndex);
    QCOMPARE(caption->role(), QAccessible::StaticText);
    QCOMPARE(caption->text(QAccessible::Name), QStringLiteral("Scroll speed 10"));
    QCOMPARE(caption->parent(), iface);
    QCOMPARE(iface->indexOfChild(caption), AdjustorAccessible::captionIndex);
    QLineEdit* box = adjustor.numberBox();
    // The caption has no widget of its own and takes the number box's place on the screen, so a
    // reader pointing there finds the caption.
    QCOMPARE(caption->rect(), QRect(box->mapToGlobal(QPoint(0, 0)), box->size()));
    // The box still has an interface when asked for directly, but its parent does not own up to it
    // as a child.
    QCOMPARE(iface->indexOfChild(accessible(box)), -1);
    adjustor.requestPosition(25);
    QCOMPARE(caption->text(QAccessible::Name), QStringLiteral("Scroll speed 25"));
    // The same caption object is returned after the change, so a reader that holds on to it hears
    // the new position.
    QCOMPARE(iface->child(AdjustorAccessible::captionIndex), caption);
}

void TestAccessibleWidgets::adjustorArrows() {
    Adjustor adjustor;
    adjustor.setRange(10, 100);
    adjustor.setSmallAdjustment(5);
    adjustor.setBigAdjustment(10);
    adjustor.requestPosition(10);
    adjustor.fineUpButton()->setToolTip(QStringLiteral("Fine Adjustment"));
    adjustor.fineDownButton()->setToolTip(QStringLiteral("Fine Adjustment"));
    adjustor.coarseUpButton()->setToolTip(QStringLiteral("Coarse Adjustment"));
    adjustor.coarseDownButton()->setToolTip(QStringLiteral("Coarse Adjustment"));

    struct Arrow {
        QWidget* widget;
        const char* name;
        const char* direction;
        // 10 is the bottom of the range, so at that position the two down arrows have nowhere to
        // go and are disabled.
        bool enabledAt10;
    };
    const Arrow arrows[] = {{adjustor.fineUpButton(), "Fine Adjustment", "Up", true},
                            {adjustor.fineDownButton(), "Fine Adjustment", "Down", false},
                            {adjustor.coarseUpButton(), "Coarse Adjustment", "Up", true},
                            {adjustor.coarseDownButton(), "Coarse Adjustment", "Down", false}};
    QAccessibleInterface* spinBox = accessible(&adjustor);
    for (const Arrow& arrow : arrows) {
        QAccessibleInterface* iface = accessible(arrow.widget);
        QCOMPARE(iface->role(), QAccessible::Button);
        QCOMPARE(iface->text(QAccessible::Name), QLatin1String(arrow.name));
        // Both fine arrows share one tool tip, and so do both coarse ones. The name alone cannot
        // tell up from down, which is why the direction is in the description.
        QCOMPARE(iface->text(QAccessible::Description), QLatin1String(arrow.direction));
        QCOMPARE(iface->state().disabled, !arrow.enabledAt10);
        QCOMPARE(iface->parent(), spinBox);
        QVERIFY(spinBox->indexOfChild(iface) >= 0);
    }

    // Pressing a disabled arrow does nothing; an enabled one steps as a click does.
    accessible(adjustor.fineDownButton())
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(adjustor.position(), 10);
    accessible(adjustor.coarseUpButton())
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // The coarse step takes 10 to 20, and the fine step down then takes 20 to 15. Both are in
    // effect as soon as doAction() returns.
    QCOMPARE(adjustor.position(), 20);
    accessible(adjustor.fineDownButton())
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(adjustor.position(), 15);
}

void TestAccessibleWidgets::statusPanelsComeFirst() {
    StatusBar bar;
    bar.resize(600, 48);
    bar.setPanelWidths({200, 170, 151, 60});
    bar.setPanelText(1, QStringLiteral("   16/12/2026"));
    bar.setPanelText(2, QStringLiteral("   4:05:07 PM"));
    auto* label = new QLabel(QStringLiteral("Wednesday"), &bar);
    QAccessibleInterface* iface = accessible(&bar);
    QCOMPARE(iface->role(), QAccessible::StatusBar);

    const QStringList names = childNames(iface);
    // The blanks that pad a panel's text are left out of its name, and panels 0 and 3, which were
    // given no text, read as empty but keep their places. The label, a real child widget, follows
    // the four panels.
    QCOMPARE(names.mid(0, 5), (QStringList{"", "16/12/2026", "4:05:07 PM", "", "Wednesday"}));
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface* panel = iface->child(i);
        QCOMPARE(panel->role(), QAccessible::StaticText);
        QCOMPARE(panel->parent(), iface);
        QCOMPARE(iface->indexOfChild(panel), i);
        // Panels are areas of the bar and not widgets, so their rectangles are in the bar's
        // coordinates and have to be mapped to the screen.
        QCOMPARE(panel->rect(),
                 QRect(bar.mapToGlobal(bar.panelRect(i).topLeft()), bar.panelRect(i).size()));
    }
    QCOMPARE(iface->indexOfChild(accessible(label)), 4);
    QCOMPARE(iface->child(4), accessible(label));

    bar.setPanelText(2, QStringLiteral("   4:05:08 PM"));
    QCOMPARE(iface->child(2)->text(QAccessible::Name), QStringLiteral("4:05:08 PM"));
}

void TestAccessibleWidgets::helpTextWithoutCodes() {
    ScrollingCredits help;
    // The first line's codes run up to the last semicolon and vanish, the empty line survives as a
    // line break, the doubled ampersand becomes one and the closing code is dropped.
    help.setCredits({QStringLiteral("&i&c107,0,0;&s28;Vimtally"), QString(),
                     QStringLiteral("Fish && Chips&b")});
    QAccessibleInterface* iface = accessible(&help);
    const QString shown = QStringLiteral("Vimtally\n\nFish & Chips");
    QCOMPARE(iface->role(), QAccessible::StaticText);
    QCOMPARE(iface->text(QAccessible::Name), shown);
    QVERIFY(iface->state().multiLine);
    QVERIFY(iface->state().readOnly);
    QAccessibleTextInterface* text = iface->textInterface();
    QCOMPARE(text->text(0, text->characterCount()), shown);
    int start = 0;
    int end = 0;
    // "Vimtally" and two line breaks fill offsets 0 to 9, so 12 falls inside "Fish" and the whole
    // last line is returned.
    QCOMPARE(text->textAtOffset(12, QAccessible::LineBoundary, &start, &end),
             QStringLiteral("Fish & Chips"));
}

// The chart's caption is its one child, covering it, and follows the weeks it shows.
void TestAccessibleWidgets::chartReadsItsCaption() {
    WeeklyTotals totals{{"000100", "000200"}, 300};
    WeeklyTotalsModel model(totals);
    WeeklyTotalsChart chart;
    chart.resize(218, 120);
    chart.setModel(&model);
    chart.setValueRole(WeeklyTotalsModel::ValueRole);
    QAccessibleInterface* iface = accessible(&chart);
    QCOMPARE(iface->role(), QAccessible::Chart);
    QCOMPARE(iface->childCount(), 1);
    QAccessibleInterface* caption = iface->child(0);
    QCOMPARE(caption->role(), QAccessible::StaticText);
    QCOMPARE(caption->parent(), iface);
    QCOMPARE(iface->indexOfChild(caption), 0);
    // The caption takes its words from the chart's own accessible description, so the two cannot
    // drift apart.
    QCOMPARE(caption->text(QAccessible::Name), chart.accessibleDescription());
    QVERIFY(caption->text(QAccessible::Name).contains(QStringLiteral("2 weeks")));
    QCOMPARE(caption->rect(), QRect(chart.mapToGlobal(QPoint(0, 0)), chart.size()));
    // The week is added to the totals alone; the model has to pass the change on to the chart
    // before the caption can say "3 weeks".
    totals.addWeek("000300", 300);
    QVERIFY(caption->text(QAccessible::Name).contains(QStringLiteral("3 weeks")));
    QCOMPARE(iface->child(0), caption);
}

// The weekly totals list reads as a list of its entries and a table of one column; a row added
// is read at once, a selection made by a reader is the view's own, and a query out of range is
// answered with a cell that is none of its own.
void TestAccessibleWidgets::weeklyTotalsListReadsItsRows() {
    WeeklyTotals totals{{"000100", "000200"}, 300};
    WeeklyTotalsModel model(totals);
    QListView view;
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setModel(&model);
    view.resize(113, 300);
    view.show();
    // The rectangles and the hit test below need a view that is on the screen and has laid out its
    // rows.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QAccessibleInterface* iface = accessible(&view);
    QCOMPARE(iface->role(), QAccessible::List);
    QCOMPARE(childNames(iface), (QStringList{QStringLiteral("000100"), QStringLiteral("000200")}));
    QAccessibleTableInterface* table = iface->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->columnCount(), 1);
    QAccessibleInterface* second = table->cellAt(1, 0);
    // Asking by cell and asking by child index lead to one and the same object, so a reader does
    // not meet a row twice.
    QCOMPARE(second, iface->child(1));
    QCOMPARE(second->role(), QAccessible::ListItem);
    QCOMPARE(second->parent(), iface);
    QCOMPARE(iface->indexOfChild(second), 1);
    QCOMPARE(second->tableCellInterface()->rowIndex(), 1);
    const QRect shown = view.visualRect(model.index(1, 0));
    // visualRect() is relative to the viewport and not to the view with its frame, hence the
    // mapping through the viewport.
    QCOMPARE(second->rect(), QRect(view.viewport()->mapToGlobal(shown.topLeft()), shown.size()));
    QCOMPARE(iface->childAt(second->rect().center().x(), second->rect().center().y()), second);

    QVERIFY(table->selectRow(1));
    QCOMPARE(view.selectionModel()->selectedRows(), QModelIndexList{model.index(1, 0)});
    QVERIFY(second->state().selected);
    QCOMPARE(table->selectedRows(), QList<int>{1});
    // In single selection mode choosing row 0 takes the selection away from row 1.
    QVERIFY(table->selectRow(0));
    QCOMPARE(table->selectedRows(), QList<int>{0});
    QVERIFY(!second->tableCellInterface()->isSelected());

    totals.addWeek("000300", 300);
    // No events are processed after the addition, so the new row must be counted without waiting
    // for the event loop.
    QCOMPARE(iface->childCount(), 3);
    QCOMPARE(iface->child(2)->text(QAccessible::Name), QStringLiteral("000300"));

    // Three rows now make 0 to 2 valid and column 0 the only column. The cell returned for a place
    // outside is never null, so a caller may use it unchecked and learn from row -1 that it
    // belongs nowhere.
    for (QAccessibleInterface* outside : {table->cellAt(-1, -1), table->cellAt(3, 0),
                                          table->cellAt(0, 1), table->cellAt(INT_MAX, INT_MIN)}) {
        QVERIFY(outside);
        QCOMPARE(iface->indexOfChild(outside), -1);
        QCOMPARE(outside->tableCellInterface()->rowIndex(), -1);
        QCOMPARE(outside->tableCellInterface()->rowExtent(), 0);
        QVERIFY(!outside->tableCellInterface()->isSelected());
    }
    QVERIFY(!table->selectRow(3));
    // Children behave differently from cells here: an index past the end gives null.
    QVERIFY(!iface->child(3));
}

// Behind the tabs, only the page shown is listed: a reader meets each page first while it is
// visible, and never keeps one as hidden. The page is named by its tab, so that a reader whose
// focus enters it says which page it is.
void TestAccessibleWidgets::pageStackListsOnlyThePageShown() {
    QTabWidget tabs;
    auto* first = new QWidget;
    auto* second = new QWidget;
    tabs.addTab(first, QStringLiteral("Main"));
    tabs.addTab(second, QStringLiteral("Healthy Food"));
    tabs.resize(400, 300);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    // The tab widget keeps its pages in a stacked widget of its own making, which has to be looked
    // up because QTabWidget does not hand it out.
    auto* stack = tabs.findChild<QStackedWidget*>();
    QVERIFY(stack);
    QAccessibleInterface* iface = accessible(stack);

    QCOMPARE(iface->childCount(), 1);
    QCOMPARE(iface->child(0), accessible(first));
    QCOMPARE(accessible(first)->text(QAccessible::Name), QStringLiteral("Main"));
    QCOMPARE(iface->indexOfChild(accessible(first)), 0);
    // The hidden page has an interface when asked for directly, yet the stack does not count it as
    // a child.
    QCOMPARE(iface->indexOfChild(accessible(second)), -1);
    QVERIFY(!iface->child(1));
    const QPoint inside = first->mapToGlobal(first->rect().center());
    QCOMPARE(iface->childAt(inside.x(), inside.y()), accessible(first));

    tabs.setCurrentIndex(1);
    QCOMPARE(iface->childCount(), 1);
    QCOMPARE(iface->child(0), accessible(second));
    QCOMPARE(iface->indexOfChild(accessible(first)), -1);
    // The page now shown leads back up to the stack, so a reader can walk the tree in both
    // directions.
    QCOMPARE(accessible(second)->parent(), iface);
    QVERIFY(!accessible(second)->state().invisible);
    QCOMPARE(accessible(second)->text(QAccessible::Name), QStringLiteral("Healthy Food"));
}

void TestAccessibleWidgets::sheetTableShape() {
    Sheet sheet;
    fillSheet(sheet);
    SheetWidget view(sheet);
    QAccessibleInterface* iface = accessible(&view);
    QCOMPARE(iface->role(), QAccessible::Table);
    QAccessibleTableInterface* table = iface->tableInterface();
    QVERIFY(table);
    // The titles head the rows and columns; the table counts those below and right of them.
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->columnCount(), 7);
    // The children include the titles, 4 x 8 = 32, while the table counts only the 3 x 7 cells
    // they head.
    QCOMPARE(iface->childCount(), 4 * 8);
    // Table column 2 is sheet column 3, and table row 1 below is sheet row 2: the title column and
    // title row shift both by one.
    QCOMPARE(table->columnDescription(2), QStringLiteral("WED"));
    QCOMPARE(table->rowDescription(1), QStringLiteral("Beans"));
    // Past the last row or column lies a cell that is none of the table's.
    for (QAccessibleInterface* outside : {table->cellAt(3, 0), table->cellAt(0, 7)}) {
        QVERIFY(outside);
        QCOMPARE(iface->indexOfChild(outside), -1);
        QCOMPARE(outside->tableCellInterface()->rowIndex(), -1);
        QVERIFY(!outside->tableCellInterface()->isSelected());
    }

    // The same table object follows the sheet's new size: 101 rows less the title row make 100.
    sheet.setRowCount(101);
    QCOMPARE(table->rowCount(), 100);
    QCOMPARE(iface->childCount(), 101 * 8);
}

void TestAccessibleWidgets::sheetCellsAndHeaders() {
    Sheet sheet;
    fillSheet(sheet);
    SheetWidget view(sheet);
    QAccessibleTableInterface* table = accessible(&view)->tableInterface();

    struct Case {
        int row;
        int column;
        const char* text;
        const char* day;
        const char* item;
    };
    // A cell that shows nothing reads as one blank, so that a review of the screen can stop on it.
    const Case cases[] = {{1, 2, "Y", "WED", "Beans"},
                          {0, 0, " ", "MON", "Salmon"},
                          {2, 6, "Fish & Chips", "SUN", "Cake"}};
    for (const Case& c : cases) {
        // In the sheet the three cases are column 3 row 2, column 1 row 1 and column 7 row 3.
        QAccessibleInterface* cell = table->cellAt(c.row, c.column);
        QVERIFY(cell);
        QCOMPARE(cell->role(), QAccessible::Cell);
        // An ampersand in a cell is plain text, so unlike in a button's caption it is read as it
        // stands.
        QCOMPARE(cell->text(QAccessible::Name), QLatin1String(c.text));
        // The description names the item before the day, as in "Beans, WED".
        QCOMPARE(cell->text(QAccessible::Description),
                 QStringLiteral("%1, %2").arg(QLatin1String(c.item), QLatin1String(c.day)));
        QAccessibleTableCellInterface* cellIface = cell->tableCellInterface();
        QCOMPARE(cellIface->rowIndex(), c.row);
        QCOMPARE(cellIface->columnIndex(), c.column);
        QCOMPARE(cellIface->table(), accessible(&view));
        const QList<QAccessibleInterface*> days = cellIface->columnHeaderCells();
        const QList<QAccessibleInterface*> items = cellIface->rowHeaderCells();
        QCOMPARE(days.size(), 1);
        QCOMPARE(items.size(), 1);
        QCOMPARE(days[0]->role(), QAccessible::ColumnHeader);
        QCOMPARE(days[0]->text(QAccessible::Name), QLatin1String(c.day));
        QCOMPARE(items[0]->role(), QAccessible::RowHeader);
        QCOMPARE(items[0]->text(QAccessible::Name), QLatin1String(c.item));
        // A title answers as a header and offers no cell interface, so it cannot be taken for a
        // cell with a row and column of its own.
        QVERIFY(!days[0]->tableCellInterface());
    }

    // A cell reads what the sheet holds now, and the same cell stays the same interface.
    QAccessibleInterface* mark = table->cellAt(1, 2);
    sheet.setCell(3, 2, "");
    QCOMPARE(mark->text(QAccessible::Name), QStringLiteral(" "));
    QCOMPARE(table->cellAt(1, 2), mark);
    // Bytes that are not UTF-8 read as Latin-1, as they show.
    sheet.setCell(3, 2, "caf\xe9");
    // The byte E9 opens a longer sequence in UTF-8 but nothing follows it, so the text is not
    // valid UTF-8 and is read as Latin-1, where it is an accented e.
    QCOMPARE(mark->text(QAccessible::Name), QStringLiteral("caf\u00e9"));
}

void TestAccessibleWidgets::sheetChildrenRoundTrip() {
    Sheet sheet;
    fillSheet(sheet);
    SheetWidget view(sheet);
    // Gives the view enough room for the cell looked up by its screen position further down.
    view.resize(700, 200);
    QAccessibleInterface* iface = accessible(&view);
    for (int index : {0, 3, 8, 19, 31}) {
        QAccessibleInterface* cell = iface->child(index);
        QCOMPARE(cell->parent(), iface);
        QCOMPARE(iface->indexOfChild(cell), index);
        // Children are numbered row by row, titles included: 19 = 2 x 8 + 3 is column 3 of row 2.
        // The list takes in the corner, a day title, an item title, a cell in the body and the
        // last cell.
        QCOMPARE(index, view.accessibleIndex({index % 8, index / 8}));
    }
    // 4 x 8 children end at 31, so 32 is the first index without one.
    QVERIFY(!iface->child(32));
    QCOMPARE(iface->child(3)->role(), QAccessible::ColumnHeader);
    QCOMPARE(iface->child(8)->role(), QAccessible::RowHeader);
    QCOMPARE(iface->child(19)->text(QAccessible::Name), QStringLiteral("Y"));

    // A point on the screen finds the cell drawn there.
    const QRect rect = view.cellRect({3, 2});
    QVERIFY(!rect.isEmpty());
    const QPoint centre = view.viewport()->mapToGlobal(rect.center());
    QAccessibleInterface* hit = iface->childAt(centre.x(), centre.y());
    QCOMPARE(hit, iface->child(19));
    QCOMPARE(hit->rect(), QRect(view.viewport()->mapToGlobal(rect.topLeft()), rect.size()));
}

void TestAccessibleWidgets::sheetCurrentCellAndSelection() {
    Sheet sheet;
    fillSheet(sheet);
    SheetWidget view(sheet);
    view.show();
    // Keyboard focus is given only in an active window, and the checks on the focused cell depend
    // on it.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.setFocus();
    QAccessibleInterface* iface = accessible(&view);
    QAccessibleTableInterface* table = iface->tableInterface();

    // Parked, as between clicks: no cell is selected, and the keyboard's cursor, on the first
    // item's Monday, is the focused cell.
    QAccessibleInterface* monday = table->cellAt(0, 0);
    QCOMPARE(iface->focusChild(), monday);
    QVERIFY(monday->state().focused);
    QCOMPARE(table->selectedCellCount(), 0);
    QVERIFY(table->selectedCells().isEmpty());

    // A selection does not move the focus; the cursor does.
    sheet.setSelection({2, 1}, {3, 2});
    QAccessibleInterface* current = table->cellAt(1, 2);
    QCOMPARE(iface->focusChild(), monday);
    QVERIFY(!current->state().focused);
    view.setCursorCell({3, 2});
    QCOMPARE(iface->focusChild(), current);
    QVERIFY(current->state().focused);
    QVERIFY(!monday->state().focused);
    QVERIFY(current->state().selected);
    // This is the corner where the selection began: selected, but not focused, because the cursor
    // stands on the opposite corner.
    QVERIFY(!table->cellAt(0, 1)->state().focused);
    QVERIFY(table->cellAt(0, 1)->state().selected);
    QVERIFY(!table->cellAt(2, 1)->state().selected);
    QCOMPARE(table->selectedCellCount(), 4);
    QCOMPARE(table->selectedCells().size(), 4);
    // The block covers two of the seven days, and a row counts as selected only when its whole
    // width is.
    QVERIFY(table->selectedRows().isEmpty());

    // A range that runs through the titles selects the cells below them only; a full-width range
    // selects its rows.
    sheet.setSelection({0, 1}, {7, 1});
    // The range spans eight columns from 0 to 7; the item title in column 0 is not a cell of the
    // table, which leaves seven.
    QCOMPARE(table->selectedCellCount(), 7);
    QCOMPARE(table->selectedRows(), QList<int>{0});
    QVERIFY(table->isRowSelected(0));
    // Column 0 has three cells and just one of them is selected.
    QVERIFY(!table->isColumnSelected(0));
    // The table refuses to select a row on a reader's request, and the anchor below confirms that
    // the sheet's own selection was left as it was.
    QVERIFY(!table->selectRow(1));
    QCOMPARE(sheet.anchor(), (CellPos{0, 1}));

    view.clearFocus();
    // Without keyboard focus in the view no cell counts as focused, although the cursor still has
    // a position.
    QVERIFY(!iface->focusChild());
}

void TestAccessibleWidgets::sheetNamedAfterItsPage() {
    // Declared before the tabs, which own the page and through it the view, so the sheet is
    // destroyed last and the view never refers to a dead one.
    Sheet sheet;
    QTabWidget tabs;
    auto* page = new QWidget;
    tabs.addTab(new QWidget, QStringLiteral("Main"));
    tabs.addTab(page, QStringLiteral("Healthy Food"));
    auto* view = new SheetWidget(sheet, page);
    // With no name of its own the sheet takes the title of the tab it stands on; a name set
    // explicitly wins over that.
    QCOMPARE(accessible(view)->text(QAccessible::Name), QStringLiteral("Healthy Food"));
    view->setAccessibleName(QStringLiteral("Choices"));
    QCOMPARE(accessible(view)->text(QAccessible::Name), QStringLiteral("Choices"));
}

// Supplies main(), which creates the application object and runs the test slots. The moc file
// included after it carries the meta-object code for the two Q_OBJECT classes above.
QTEST_MAIN(TestAccessibleWidgets)
#include "tst_accessible_widgets.moc"
