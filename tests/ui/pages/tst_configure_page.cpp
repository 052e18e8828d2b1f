#include "record/sheet_rules.h"
#include "ui/line_editor/line_editor.h"
#include "ui/pages/configure_page.h"

#include <QRegularExpression>
#include <QTest>

using namespace vimtally;

// The page holds the item lists its editors show.
class TestConfigurePage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void listsSetBeforeTheEditorsExistShowInThem();
    void unshownListsAreHandedOverUncopied();
    void theEditorsGoBeforeTheirLists();
};

void TestConfigurePage::init() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral("outlived")));
}

void TestConfigurePage::listsSetBeforeTheEditorsExistShowInThem() {
    ConfigurePage page;
    page.setItemLines(indulgences, {{"Cake", "Caf\xe9"}, true});
    page.ensureBuilt();
    auto* editor = page.findChild<LineEditor*>(QStringLiteral("Memindulge"));
    QVERIFY(editor);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Cake\nCaf\u00e9\n"));

    // A list on screen stays there while the close takes its lines.
    page.setItemLines(indulgences, {{"Tart"}, false});
    QCOMPARE(page.takeItemLines(indulgences), (TextLines{{"Tart"}, false}));
    QCOMPARE(editor->toPlainText(), QStringLiteral("Tart"));
}

void TestConfigurePage::unshownListsAreHandedOverUncopied() {
    ConfigurePage page;
    TextLines lines{{"Yoga", std::string(100, 'x')}, true};
    const char* bytes = lines.lines[1].data();
    page.setItemLines(exercises, std::move(lines));
    TextLines taken = page.takeItemLines(exercises);
    QCOMPARE(taken.lines.size(), std::size_t(2));
    QCOMPARE(taken.lines[1].data(), bytes);
    QCOMPARE(page.takeItemLines(exercises), TextLines{});
}

// The lists are the page's members, which go before its child widgets do: the page must take its
// editors down first.
void TestConfigurePage::theEditorsGoBeforeTheirLists() {
    auto page = std::make_unique<ConfigurePage>();
    page->setItemLines(healthyFood, {{"Salmon"}, false});
    page->ensureBuilt();
    page.reset();
}

QTEST_MAIN(TestConfigurePage)
#include "tst_configure_page.moc"
