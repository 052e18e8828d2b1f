#include "record/week.h"
#include "ui/controls/outlined_label.h"
#include "ui/line_editor/line_editor.h"
#include "ui/pages/configure_page.h"

#include <QListView>
#include <QTest>

using namespace vimtally;

// The page shows the week's item lists and weekly totals; it keeps no copy of either.
class TestConfigurePage : public QObject {
    Q_OBJECT

private slots:
    void editorsShowAndEditTheWeeksLists();
    void theRunningTotalFollowsTheWeek();
};

void TestConfigurePage::editorsShowAndEditTheWeeksLists() {
    Week week;
    week.items(vimtally::indulgences).setLines({{"Cake", "Caf\xe9"}, true});
    ConfigurePage page(week);
    page.ensureBuilt();
    auto* editor = page.findChild<LineEditor*>(QStringLiteral("Memindulge"));
    QVERIFY(editor);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Cake\nCaf\u00e9\n"));

    // Start-up sets the sorted lines after the page is built: the editor shows them at once.
    week.items(vimtally::indulgences).setLines({{"Tart"}, false});
    QCOMPARE(editor->toPlainText(), QStringLiteral("Tart"));
    // What the user types is the week's.
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("s"));
    QCOMPARE(week.items(vimtally::indulgences).textLines(), (TextLines{{"Tarts"}, false}));
}

// Shown whenever it changes; placed once, where start-up reads it (a seven-digit total stands
// further left), whether the page is built then or later.
void TestConfigurePage::theRunningTotalFollowsTheWeek() {
    for (const bool builtFirst : {true, false}) {
        Week week;
        ConfigurePage page(week);
        if (builtFirst)
            page.ensureBuilt();
        week.weeklyTotals.loadRunningTotal(1234567);
        week.weeklyTotals.loadEntries({"000100"});
        page.ensureBuilt();
        auto* display = page.findChild<OutlinedLabel*>(QStringLiteral("runcap"));
        QCOMPARE(display->text(), QStringLiteral("1234567"));
        QCOMPARE(display->x(), 961);
        week.weeklyTotals.removeWeek(0);
        QCOMPARE(display->text(), QStringLiteral("1234467"));
        week.weeklyTotals.clear();
        QCOMPARE(display->text(), QStringLiteral("000000"));
        QCOMPARE(display->x(), 961);
        QCOMPARE(page.findChild<QListView*>(QStringLiteral("keeper"))->model()->rowCount(), 0);
    }
}

QTEST_MAIN(TestConfigurePage)
#include "tst_configure_page.moc"
