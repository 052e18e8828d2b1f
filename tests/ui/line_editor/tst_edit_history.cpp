/*
 * Runs edits straight on an ItemList, without an editor widget, and checks that EditHistory can
 * take them back and repeat them and that LineOffsets keeps up. The path of an edit is the same
 * throughout: replace() changes the list and returns a description of the change, which is then
 * moved into record() or read by replaced(). Positions are a line and a column, both from 0.
 */
#include "ui/line_editor/edit_history.h"
#include "ui/line_editor/line_offsets.h"

#include <QTest>

using namespace vimtally;

// The editor's undo steps and text offsets over an item list.
class TestEditHistory : public QObject {
    Q_OBJECT

private slots:
    void typingRunsAreOneUndoStep();
    void undoingEveryEditGivesTheLoadedBytesBack();
    void offsetsFollowEdits();
};

void TestEditHistory::typingRunsAreOneUndoStep() {
    ItemList list;
    list.setLines({{"Tea", "Oats"}, false});
    EditHistory history;
    using Kind = EditHistory::Kind;
    // Types "ab" at the end of line 0, backspaces twice, then presses Enter.
    TextPos caret{0, 3};
    // Takes change.end before the change is moved into the history. record() gets the selection
    // before the edit and the caret after it, which undo and redo later hand back.
    const auto type = [&](std::u16string_view text, Kind kind) {
        ItemList::Replaced change = list.replace(caret, caret, text);
        const TextPos before = caret;
        caret = change.end;
        history.record(std::move(change), kind, {before, before}, caret);
    };
    // Needs a caret past column 0, since it removes the character before it on the same line.
    const auto backspace = [&] {
        const TextPos from{caret.line, caret.column - 1};
        ItemList::Replaced change = list.replace(from, caret, u"");
        const TextPos before = caret;
        caret = change.end;
        history.record(std::move(change), Kind::Backspace, {before, before}, caret);
    };
    type(u"a", Kind::Typing);
    type(u"b", Kind::Typing);
    backspace();
    backspace();
    type(u"\n", Kind::Other);
    QVERIFY(list.wholeText() == u"Tea\n\nOats");

    std::optional<TextSelection> shown = history.undo(list); // Enter
    QVERIFY(list.wholeText() == u"Tea\nOats");
    shown = history.undo(list); // both Backspaces
    QVERIFY(list.wholeText() == u"Teaab\nOats");
    // Column 5 is where the caret stood before the first of the two Backspaces, not between them.
    QCOMPARE(shown->caret, (TextPos{0, 5}));
    shown = history.undo(list); // the typing
    QVERIFY(list.wholeText() == u"Tea\nOats");
    QCOMPARE(shown->caret, (TextPos{0, 3}));
    QVERIFY(!history.canUndo());

    // Redo brings back the typing alone; the Backspaces and Enter are still waiting, so the new
    // edit below has something to drop.
    shown = history.redo(list);
    QVERIFY(list.wholeText() == u"Teaab\nOats");
    QCOMPARE(shown->caret, (TextPos{0, 5}));
    // A new edit drops what could be redone.
    ItemList::Replaced change = list.replace({1, 0}, {1, 0}, u"x");
    history.record(std::move(change), Kind::Other, {{1, 0}, {1, 0}}, {1, 1});
    QVERIFY(!history.canRedo());
}

// Undo puts back the loaded lines themselves, so their bytes go back as they were read.
void TestEditHistory::undoingEveryEditGivesTheLoadedBytesBack() {
    const TextLines loaded{{"caf\xe9", "cr\xe8me", "Tea"}, true};
    ItemList list;
    list.setLines(loaded);
    EditHistory history;
    const auto edit = [&](TextPos from, TextPos to, std::u16string_view text) {
        ItemList::Replaced change = list.replace(from, to, text);
        const TextPos end = change.end;
        history.record(std::move(change), EditHistory::Kind::Other, {from, to}, end);
    };
    // The three edits join the first two lines, split the result after "ca" around a line "x",
    // then cut from after "f\xe9c" to the start of "Tea". What remains is "ca", "x" and
    // "f\xe9cTea".
    edit({0, 4}, {1, 0}, u"");
    edit({0, 2}, {0, 2}, u"\nx\n");
    edit({2, 3}, {3, 0}, u"");
    const TextLines edited = list.textLines();
    QVERIFY(edited != loaded);
    while (history.canUndo())
        QVERIFY(history.undo(list));
    QCOMPARE(list.textLines(), loaded);
    while (history.canRedo())
        QVERIFY(history.redo(list));
    QCOMPARE(list.textLines(), edited);
}

void TestEditHistory::offsetsFollowEdits() {
    ItemList list;
    list.setLines({{"Tea", "Oats", "Rye"}, false});
    LineOffsets offsets(list);
    QCOMPARE(offsets.characterCount(), 12);
    QCOMPARE(offsets.offsetOf({1, 2}), 6);
    QCOMPARE(offsets.positionAt(9), (TextPos{2, 0}));
    QCOMPARE(offsets.positionAt(99), (TextPos{2, 3}));

    ItemList::Replaced change = list.replace({0, 1}, {1, 1}, u"x\ny\nz");
    offsets.replaced(change.firstLine, change.removed.lineCount(), change.addedLines);
    QVERIFY(list.wholeText() == u"Tx\ny\nzats\nRye");
    QCOMPARE(offsets.characterCount(), int(list.wholeText().size()));
    QCOMPARE(offsets.offsetOf({3, 1}), 11);
}

QTEST_APPLESS_MAIN(TestEditHistory)
#include "tst_edit_history.moc"
