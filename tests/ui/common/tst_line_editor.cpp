#include "ui/line_editor.h"

#include <QTest>

using namespace vimtally;

// The editor fills its document only when first shown; these pin down what that must not change.
class TestLineEditor : public QObject {
    Q_OBJECT

private slots:
    void linesAppearWhenShown();
    void untouchedLinesComeBackAsBytes();
    void textSetWhileHiddenIsNotOverwritten();
    void overlongLineMakesTheEditorReadOnly();
};

void TestLineEditor::linesAppearWhenShown() {
    QWidget page;
    auto* editor = new LineEditor(&page);
    editor->setTextLines({{"Salmon", "", "Caf\xc3\xa9"}, true});
    page.show();
    QCOMPARE(editor->toPlainText(), QStringLiteral("Salmon\n\nCaf\u00e9\n"));

    // Once shown, new lines go straight into the document.
    editor->setTextLines({{"Yoga"}, false});
    QCOMPARE(editor->toPlainText(), QStringLiteral("Yoga"));
}

void TestLineEditor::untouchedLinesComeBackAsBytes() {
    // Not valid UTF-8: shown as Latin-1, but handed back as loaded, shown or not.
    const TextLines loaded{{"Cr\xe8me", "Tea"}, false};
    for (const bool show : {false, true}) {
        QWidget page;
        auto* editor = new LineEditor(&page);
        editor->setTextLines(loaded);
        if (show)
            page.show();
        QCOMPARE(editor->textLines().lines, loaded.lines);
        QCOMPARE(editor->textLines().endsWithBreak, false);
    }
}

void TestLineEditor::textSetWhileHiddenIsNotOverwritten() {
    QWidget page;
    auto* editor = new LineEditor(&page);
    editor->setTextLines({{"Salmon"}, true});
    editor->setPlainText(QStringLiteral("Rowing\nCaf\u00e9"));
    page.show();
    QCOMPARE(editor->toPlainText(), QStringLiteral("Rowing\nCaf\u00e9"));
    const TextLines typed = editor->textLines();
    QCOMPARE(typed.lines, (std::vector<std::string>{"Rowing", "Caf\xc3\xa9"}));
    QVERIFY(!typed.endsWithBreak);
}

void TestLineEditor::overlongLineMakesTheEditorReadOnly() {
    const std::string longLine(LineEditor::maxLineBytes + 10, 'x');
    QWidget page;
    auto* editor = new LineEditor(&page);
    editor->setTextLines({{"Tea", longLine}, false});
    QVERIFY(editor->isReadOnly()); // already while hidden
    page.show();
    QCOMPARE(editor->toPlainText().size(), qsizetype(4 + LineEditor::maxLineBytes));
    QCOMPARE(editor->textLines().lines.back(), longLine);

    editor->setTextLines({{"Tea"}, false});
    QVERIFY(!editor->isReadOnly());
}

QTEST_MAIN(TestLineEditor)
#include "tst_line_editor.moc"
