#include "ui/line_editor.h"

#include <QTest>
#include <QTextCursor>

using namespace vimtally;

// The editor fills its document only when first shown; these pin down what that must not change.
class TestLineEditor : public QObject {
    Q_OBJECT

private slots:
    void linesAppearWhenShown();
    void untouchedLinesComeBackAsBytes();
    void textSetWhileHiddenIsNotOverwritten();
    void overlongLineMakesTheEditorReadOnly();
    void typingKeepsTheBytesOfUntouchedLines();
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

// Editing one line once rewrote every Latin-1 line as UTF-8 and every no-break space as a space.
void TestLineEditor::typingKeepsTheBytesOfUntouchedLines() {
    const std::vector<std::string> loaded{"caf\xe9",
                                          "a\xa0"
                                          "b",
                                          "Tea"};
    QWidget page;
    auto* editor = new LineEditor(&page);
    editor->setTextLines({loaded, true});
    page.show();
    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::End);
    editor->setTextCursor(cursor);
    QTest::keyClicks(editor, QStringLiteral("th"));
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_Eacute, QStringLiteral("\u00e9"),
                        Qt::NoModifier);
    std::vector<std::string> expected = loaded;
    expected.push_back("th\xe9"); // a Latin-1 list takes new lines in Latin-1
    const TextLines typed = editor->textLines();
    QCOMPARE(typed.lines, expected);
    QVERIFY(!typed.endsWithBreak);
}

QTEST_MAIN(TestLineEditor)
#include "tst_line_editor.moc"
