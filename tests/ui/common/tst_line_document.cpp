/*
 * Checks a line-based text document with a table of edits and a few scripted sessions. Each edit
 * goes through replace(), and its result is moved into an EditHistory or used to update a
 * LineOffsets. The table test compares shown text and stored bytes separately, because a line may
 * be stored in Latin-1 while its text is Unicode, then walks the history back and forth. Another
 * test moves a caret by hand to see which edits undo together.
 */
#include "ui/edit_history.h"
#include "ui/line_document.h"
#include "ui/line_offsets.h"

#include <QTest>

using namespace vimtally;

using Lines = std::vector<std::string>;

// One replace(): the text from (line, column) to (line, column) becomes `text`.
struct Edit {
    // Lines and columns count from 0. Equal ends insert, and an empty text deletes. Positions
    // refer to the document as the edits before this one left it.
    std::size_t fromLine;
    qsizetype fromColumn;
    std::size_t toLine;
    qsizetype toColumn;
    QString text;
};
using Edits = std::vector<Edit>;
Q_DECLARE_METATYPE(Lines)
Q_DECLARE_METATYPE(Edits)

// The document edits as runs of loaded and typed lines; these pin down the text it shows, the
// bytes it gives back, and that undoing every edit gives the loaded bytes back untouched.
class TestLineDocument : public QObject {
    Q_OBJECT

private slots:
    void editsShowAndStore_data();
    void editsShowAndStore();
    void anUnloadedDocumentIsOneEmptyLine();
    void typingRunsAreOneUndoStep();
    void offsetsFollowEdits();
};

// Qt Test calls this before editsShowAndStore() and runs that once per row. Row values are matched
// to columns by position, so each << chain must keep the order of the addColumn() calls.
void TestLineDocument::editsShowAndStore_data() {
    QTest::addColumn<Lines>("loaded");
    QTest::addColumn<bool>("endsWithBreak");
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<Lines>("stored");
    QTest::addColumn<bool>("storedEndsWithBreak");

    // The first two lines are not valid UTF-8, since e9 and e8 would need continuation bytes after
    // them; the third is plain ASCII.
    const Lines latin1{"caf\xe9", "cr\xe8me", "Tea"};
    QTest::newRow("a typed character in one line; the others keep their Latin-1")
        << latin1 << true << Edits{{2, 3, 2, 3, QStringLiteral("s")}}
        << QStringLiteral("caf\u00e9\ncr\u00e8me\nTeas\n") << Lines{"caf\xe9", "cr\xe8me", "Teas"}
        << true;
    QTest::newRow("a new line of a Latin-1 list is Latin-1")
        << latin1 << false << Edits{{2, 3, 2, 3, QStringLiteral("\nth\u00e9")}}
        << QStringLiteral("caf\u00e9\ncr\u00e8me\nTea\nth\u00e9")
        << Lines{"caf\xe9", "cr\xe8me", "Tea", "th\xe9"} << false;
    QTest::newRow("a line break typed in the middle splits a line")
        << latin1 << false << Edits{{1, 2, 1, 2, QStringLiteral("\n")}}
        << QStringLiteral("caf\u00e9\ncr\n\u00e8me\nTea") << Lines{"caf\xe9", "cr", "\xe8me", "Tea"}
        << false;
    // From {0, 4} to {1, 0} there is only the break between the two lines. The second edit uses a
    // column of the joined line, where 4 is still the place after the first word.
    QTest::newRow("joining two lines and splitting them again gives the bytes back")
        << latin1 << false << Edits{{0, 4, 1, 0, QString()}, {0, 4, 0, 4, QStringLiteral("\n")}}
        << QStringLiteral("caf\u00e9\ncr\u00e8me\nTea") << latin1 << false;
    QTest::newRow("a deleted line leaves the others as loaded")
        << latin1 << true << Edits{{0, 0, 1, 0, QString()}} << QStringLiteral("cr\u00e8me\nTea\n")
        << Lines{"cr\xe8me", "Tea"} << true;
    QTest::newRow("a line cut and pasted elsewhere keeps its bytes")
        << latin1 << true
        << Edits{{0, 0, 1, 0, QString()}, {2, 0, 2, 0, QStringLiteral("caf\u00e9\n")}}
        << QStringLiteral("cr\u00e8me\nTea\ncaf\u00e9\n") << Lines{"cr\xe8me", "Tea", "caf\xe9"}
        << true;
    // \r\n counts as one break and a lone \r as another, so the text makes three lines, not four.
    QTest::newRow("pasted Windows line breaks make lines")
        << Lines{} << false << Edits{{0, 0, 0, 0, QStringLiteral("a\r\nb\rc")}}
        << QStringLiteral("a\nb\nc") << Lines{"a", "b", "c"} << false;
    QTest::newRow("deleting the final break drops it")
        << Lines{"Tea"} << true << Edits{{0, 3, 1, 0, QString()}} << QStringLiteral("Tea")
        << Lines{"Tea"} << false;
    QTest::newRow("deleting everything leaves an empty list")
        << latin1 << true << Edits{{0, 0, 3, 0, QString()}} << QString() << Lines{} << false;
    QTest::newRow("an edit spanning loaded and typed lines")
        << latin1 << false
        << Edits{{1, 0, 1, 0, QStringLiteral("x\ny\n")}, {0, 2, 2, 1, QStringLiteral("-")}}
        << QStringLiteral("ca-\ncr\u00e8me\nTea") << Lines{"ca-", "cr\xe8me", "Tea"} << false;
}

void TestLineDocument::editsShowAndStore() {
    QFETCH(Lines, loaded);
    QFETCH(bool, endsWithBreak);
    QFETCH(Edits, edits);
    QFETCH(QString, shown);
    QFETCH(Lines, stored);
    QFETCH(bool, storedEndsWithBreak);

    LineDocument document;
    document.setLines({loaded, endsWithBreak});
    EditHistory history;
    for (const Edit& edit : edits) {
        const TextPos from{edit.fromLine, edit.fromColumn};
        const TextPos to{edit.toLine, edit.toColumn};
        LineDocument::Replaced change = document.replace(from, to, edit.text);
        // Copied out first, because the call below moves change and the order in which arguments
        // are evaluated is not fixed.
        const TextPos end = change.end;
        history.record(std::move(change), EditHistory::Kind::Other, {from, to}, end);
    }
    QCOMPARE(document.toPlainText(), shown);
    QCOMPARE(document.textLines().lines, stored);
    QCOMPARE(document.textLines().endsWithBreak, storedEndsWithBreak);

    const QString edited = document.toPlainText();
    // Runs until the history is empty, so the test does not depend on how many steps the edits
    // were grouped into. A failed undo leaves the test through QVERIFY instead of looping on.
    while (history.canUndo())
        QVERIFY(history.undo(document));
    QCOMPARE(document.textLines().lines, loaded);
    QCOMPARE(document.textLines().endsWithBreak, endsWithBreak);
    while (history.canRedo())
        QVERIFY(history.redo(document));
    QCOMPARE(document.toPlainText(), edited);
    QCOMPARE(document.textLines().lines, stored);
}

void TestLineDocument::anUnloadedDocumentIsOneEmptyLine() {
    LineDocument document;
    QCOMPARE(document.lineCount(), std::size_t(1));
    QVERIFY(document.textLines().lines.empty());
    QVERIFY(!document.isEdited());

    // A list ending with a break shows an empty line after its last one, as any text editor.
    document.setLines({{"Tea", "Oats"}, true});
    QCOMPARE(document.lineCount(), std::size_t(3));
    QCOMPARE(document.end(), (TextPos{2, 0}));

    // Overlong lines are shown cut, and the list says so.
    const std::string longLine(maxShownLineBytes + 3, 'x');
    document.setLines({{"Tea", longLine}, false});
    QVERIFY(document.hasOverlongLine());
    // The line is all ASCII, so its bytes and its characters count alike and the byte limit can be
    // compared with a text size.
    QCOMPARE(document.lineText(1).size(), qsizetype(maxShownLineBytes));
    QCOMPARE(document.textLines().lines.back(), longLine);
}

void TestLineDocument::typingRunsAreOneUndoStep() {
    LineDocument document;
    document.setLines({{"Tea", "Oats"}, false});
    EditHistory history;
    using Kind = EditHistory::Kind;
    // Types "ab" at the end of line 0, backspaces twice, then presses Enter.
    TextPos caret{0, 3};
    // The caret before the edit is recorded as an empty selection and the caret after it as the
    // end; undo and redo are expected to hand these back.
    const auto type = [&](const QString& text, Kind kind) {
        LineDocument::Replaced change = document.replace(caret, caret, text);
        const TextPos before = caret;
        caret = change.end;
        history.record(std::move(change), kind, {before, before}, caret);
    };
    const auto backspace = [&] {
        // Works only within a line: at column 0 the subtraction would give -1.
        const TextPos from{caret.line, caret.column - 1};
        LineDocument::Replaced change = document.replace(from, caret, QString());
        const TextPos before = caret;
        caret = change.end;
        history.record(std::move(change), Kind::Backspace, {before, before}, caret);
    };
    type(QStringLiteral("a"), Kind::Typing);
    type(QStringLiteral("b"), Kind::Typing);
    backspace();
    backspace();
    type(QStringLiteral("\n"), Kind::Other);
    QCOMPARE(document.toPlainText(), QStringLiteral("Tea\n\nOats"));

    std::optional<TextSelection> shown = history.undo(document); // Enter
    QCOMPARE(document.toPlainText(), QStringLiteral("Tea\nOats"));
    shown = history.undo(document); // both Backspaces
    QCOMPARE(document.toPlainText(), QStringLiteral("Teaab\nOats"));
    QCOMPARE(shown->caret, (TextPos{0, 5}));
    shown = history.undo(document); // the typing
    QCOMPARE(document.toPlainText(), QStringLiteral("Tea\nOats"));
    QCOMPARE(shown->caret, (TextPos{0, 3}));
    // Three undos have taken back five recorded edits: one Enter, two Backspaces and two typed
    // letters.
    QVERIFY(!history.canUndo());

    shown = history.redo(document);
    QCOMPARE(document.toPlainText(), QStringLiteral("Teaab\nOats"));
    QCOMPARE(shown->caret, (TextPos{0, 5}));
    // A new edit drops what could be redone.
    LineDocument::Replaced change = document.replace({1, 0}, {1, 0}, QStringLiteral("x"));
    history.record(std::move(change), Kind::Other, {{1, 0}, {1, 0}}, {1, 1});
    QVERIFY(!history.canRedo());
}

void TestLineDocument::offsetsFollowEdits() {
    LineDocument document;
    document.setLines({{"Tea", "Oats", "Rye"}, false});
    LineOffsets offsets(document);
    QCOMPARE(offsets.characterCount(), 12);
    QCOMPARE(offsets.offsetOf({1, 2}), 6);
    QCOMPARE(offsets.positionAt(9), (TextPos{2, 0}));
    QCOMPARE(offsets.positionAt(99), (TextPos{2, 3}));

    LineDocument::Replaced change = document.replace({0, 1}, {1, 1}, QStringLiteral("x\ny\nz"));
    offsets.replaced(change.firstLine, change.removed.lineCount(), change.addedLines);
    QCOMPARE(document.toPlainText(), QStringLiteral("Tx\ny\nzats\nRye"));
    QCOMPARE(offsets.characterCount(), int(document.toPlainText().size()));
    QCOMPARE(offsets.offsetOf({3, 1}), 11);
}

QTEST_APPLESS_MAIN(TestLineDocument)
#include "tst_line_document.moc"
