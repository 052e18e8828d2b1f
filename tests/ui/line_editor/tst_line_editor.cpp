/*
 * Drives LineEditor, a text view over an ItemList, through keys, mouse, clipboard, input method,
 * context menu and accessibility interface. Two things are checked side by side: the text the
 * editor shows and the bytes the list hands back, where lines not edited must keep the bytes they
 * were loaded with. The list belongs to the test and must outlive the editors on it. ShownEditor
 * arranges that for the interactive tests, and the others declare the list before the page.
 */
#include "lifetime_fault_check.h"
#include "ui/accessibility/accessible_factory.h"
#include "ui/line_editor/line_editor.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace vimtally;

// A key press: key, modifiers and the text it types.
struct Key {
    // Key and text are separate because the editor gets both: Backspace comes without text, while
    // Alt+D comes with a "d" that must not be typed.
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text = QString();
};
using Keys = std::vector<Key>;
// Test data columns carry their values through Qt's meta-type system, which has to know Keys and
// TextPos before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(Keys)
Q_DECLARE_METATYPE(TextPos)

static Key typed(QChar c) {
    // Qt's key codes for letters are those of the capitals, so 's' is sent as Key_S with the text
    // "s".
    return {Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c)};
}

// The item lists' editor as the Configure page makes it, shown, with the focus, over a list that
// outlives it.
struct ShownEditor {
    // The order of the members matters. They are destroyed in reverse, so the page deletes its
    // child editor while the list is still alive; with the list declared last, the editor would
    // outlive it.
    ItemList list;
    QWidget page;
    LineEditor* editor = new LineEditor(list, &page);

    explicit ShownEditor(const QString& text) {
        page.resize(300, 300);
        editor->setGeometry(8, 8, 241, 260);
        // Scroll bars that are always there keep the viewport the same size whatever the text, so
        // pages and mouse positions do not shift between tests.
        editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        editor->setPlainText(text);
        page.show();
        QApplication::setActiveWindow(&page);
        editor->setFocus();
    }
    // The middle of a place's caret rectangle, in the viewport.
    QPoint pointAt(TextPos at) {
        // Only the caret rectangle tells where a place is drawn, so the caret goes there for a
        // moment and back. A selection that was there before is collapsed to its caret, so call
        // this before making one.
        const TextPos caret = editor->caret();
        editor->setSelection(at, at);
        const QPoint point = editor->caretRect().center();
        editor->setSelection(caret, caret);
        return point;
    }
};

static std::vector<std::string> storedLines(const LineEditor* editor) {
    return editor->itemList().textLines().lines;
}

class TestLineEditor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void linesAppearWhenShown();
    void untouchedLinesComeBackAsBytes();
    void textSetWhileHiddenIsNotOverwritten();
    void overlongLineMakesTheEditorReadOnly();
    void typingKeepsTheBytesOfUntouchedLines();
    void keysEditAndMove_data();
    void keysEditAndMove();
    void pagesAndTheEndScrollTheView();
    void mouseSelects();
    void clipboardCutCopyPaste();
    void contextMenuHasTheUsualItems();
    void inputMethodCommitsText();
    void screenReaderReadsTextCaretAndSelection();
    void screenReaderReadsLinesWithoutTheirBreaks_data();
    void screenReaderReadsLinesWithoutTheirBreaks();
    void editsOfALongListKeepEveryOtherLinesBytes();
    void aListSetAnewResetsTheView();
    void viewsFollowEditsMadeByOthers();
    void anEditorOutlivingItsListIsReported();
};

// Qt Test calls this once before the first test. The screen reader tests depend on it, as they ask
// QAccessible for the editor's interface.
void TestLineEditor::initTestCase() {
    installAccessibleInterfaces();
}

void TestLineEditor::linesAppearWhenShown() {
    ItemList list;
    QWidget page;
    auto* editor = new LineEditor(list, &page);
    // The lines are set while the page is still hidden, so this covers text that was loaded before
    // the first showing. The final true means the last line ends with a break, which shows as the
    // trailing "\n".
    list.setLines({{"Salmon", "", "Caf\xc3\xa9"}, true});
    page.show();
    QCOMPARE(editor->toPlainText(), QStringLiteral("Salmon\n\nCaf\u00e9\n"));

    // Once shown, new lines show at once.
    list.setLines({{"Yoga"}, false});
    QCOMPARE(editor->toPlainText(), QStringLiteral("Yoga"));
}

void TestLineEditor::untouchedLinesComeBackAsBytes() {
    // Not valid UTF-8: shown as Latin-1, but handed back as loaded, shown or not.
    const TextLines loaded{{"Cr\xe8me", "Tea"}, false};
    // In UTF-8, 0xE8 must be followed by continuation bytes and "m" is none, so the line falls
    // back to Latin-1. Reading the text comes before comparing the list, so a read that converted
    // the stored bytes would be caught.
    for (const bool show : {false, true}) {
        ItemList list;
        list.setLines(loaded);
        QWidget page;
        auto* editor = new LineEditor(list, &page);
        if (show)
            page.show();
        QCOMPARE(editor->toPlainText(), QStringLiteral("Cr\u00e8me\nTea"));
        QCOMPARE(list.textLines(), loaded);
    }
}

void TestLineEditor::textSetWhileHiddenIsNotOverwritten() {
    ItemList list;
    QWidget page;
    auto* editor = new LineEditor(list, &page);
    list.setLines({{"Salmon"}, true});
    // Text set through the editor goes into the list at once, hidden or not, and replaces "Salmon"
    // along with its final break. Showing the page must then not bring the older lines back.
    editor->setPlainText(QStringLiteral("Rowing\nCaf\u00e9"));
    page.show();
    QCOMPARE(editor->toPlainText(), QStringLiteral("Rowing\nCaf\u00e9"));
    const TextLines typed = list.textLines();
    QCOMPARE(typed.lines, (std::vector<std::string>{"Rowing", "Caf\xc3\xa9"}));
    QVERIFY(!typed.endsWithBreak);
}

void TestLineEditor::overlongLineMakesTheEditorReadOnly() {
    // Ten bytes over the limit are enough to have the shown line cut while the stored one stays
    // whole.
    const std::string longLine(LineEditor::maxLineBytes + 10, 'x');
    ItemList list;
    list.setLines({{"Tea", longLine}, false});
    QWidget page;
    auto* editor = new LineEditor(list, &page);
    QVERIFY(editor->isReadOnly()); // already while hidden
    page.show();
    // "Tea" and its break make 4 characters, followed by the long line up to the limit.
    QCOMPARE(editor->toPlainText().size(), qsizetype(4 + LineEditor::maxLineBytes));
    QCOMPARE(storedLines(editor).back(), longLine);
    QVERIFY(!editor->toolTip().isEmpty());
    // Keys neither type nor delete; the view still scrolls.
    QTest::keyClicks(editor, QStringLiteral("ab"));
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(storedLines(editor), (std::vector<std::string>{"Tea", longLine}));

    // Being read-only comes from the content, so loading short lines lifts it and clears the tool
    // tip.
    list.setLines({{"Tea"}, false});
    QVERIFY(!editor->isReadOnly());
    QVERIFY(editor->toolTip().isEmpty());
}

// Editing one line once rewrote every Latin-1 line as UTF-8 and every no-break space as a space.
void TestLineEditor::typingKeepsTheBytesOfUntouchedLines() {
    // The second string is split after \xa0 because "b" is a hex digit and would otherwise be read
    // as part of the escape.
    const std::vector<std::string> loaded{"caf\xe9",
                                          "a\xa0"
                                          "b",
                                          "Tea"};
    ItemList list;
    list.setLines({loaded, true});
    QWidget page;
    auto* editor = new LineEditor(list, &page);
    page.show();
    // Ctrl+End goes to the empty line after the final break, so the typed text becomes a fourth
    // line and the list no longer ends with a break.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("th"));
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_Eacute, QStringLiteral("\u00e9"),
                        Qt::NoModifier);
    std::vector<std::string> expected = loaded;
    expected.push_back("th\xe9"); // a Latin-1 list takes new lines in Latin-1
    const TextLines typed = list.textLines();
    QCOMPARE(typed.lines, expected);
    QVERIFY(!typed.endsWithBreak);
}

// A row holds the text and caret to start from, the keys to press, and the text, caret and
// selected text expected afterwards. Columns count UTF-16 units from 0.
void TestLineEditor::keysEditAndMove_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextPos>("caret");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<TextPos>("caretAfter");
    QTest::addColumn<QString>("selected");

    const Key backspace{Qt::Key_Backspace};
    const Key ctrlZ{Qt::Key_Z, Qt::ControlModifier};
    QTest::newRow("typing, then Backspace")
        << "Tea" << TextPos{0, 3} << Keys{typed('s'), backspace, backspace} << "Te" << TextPos{0, 2}
        << "";
    QTest::newRow("Backspace at a line's start joins it to the one above")
        << "Tea\nOats" << TextPos{1, 0} << Keys{backspace} << "TeaOats" << TextPos{0, 3} << "";
    QTest::newRow("Delete at a line's end joins the next")
        << "Tea\nOats" << TextPos{0, 3} << Keys{{Qt::Key_Delete}} << "TeaOats" << TextPos{0, 3}
        << "";
    // The key brings "\r" as its text, yet the split is stored as a plain line break.
    QTest::newRow("Enter splits the line")
        << "TeaOats" << TextPos{0, 3} << Keys{{Qt::Key_Return, Qt::NoModifier, "\r"}} << "Tea\nOats"
        << TextPos{1, 0} << "";
    // From column 5 the caret is held at 2 on the short line, but the wanted column is remembered,
    // so the second Down reaches 5 again.
    QTest::newRow("Up and Down keep the column past a short line")
        << "aaaaaa\naa\naaaaaa" << TextPos{0, 5} << Keys{{Qt::Key_Down}, {Qt::Key_Down}}
        << "aaaaaa\naa\naaaaaa" << TextPos{2, 5} << "";
    QTest::newRow("Up on the first line stays")
        << "Tea\nOats" << TextPos{0, 2} << Keys{{Qt::Key_Up}} << "Tea\nOats" << TextPos{0, 2} << "";
    // On "Oats" the caret goes from 2 to 4 with End, to 3 with Left and to 0 with Home.
    QTest::newRow("End and Home") << "Tea\nOats" << TextPos{1, 2}
                                  << Keys{{Qt::Key_End}, {Qt::Key_Left}, {Qt::Key_Home}}
                                  << "Tea\nOats" << TextPos{1, 0} << "";
    QTest::newRow("Ctrl+End and Ctrl+Home")
        << "Tea\nOats" << TextPos{0, 1} << Keys{{Qt::Key_End, Qt::ControlModifier}} << "Tea\nOats"
        << TextPos{1, 4} << "";
    // The stops are the starts of words: 0 to 4, then 8, then back to 4.
    QTest::newRow("Ctrl+Right and Ctrl+Left move by words")
        << "one two three" << TextPos{0, 0}
        << Keys{{Qt::Key_Right, Qt::ControlModifier},
                {Qt::Key_Right, Qt::ControlModifier},
                {Qt::Key_Left, Qt::ControlModifier}}
        << "one two three" << TextPos{0, 4} << "";
    QTest::newRow("Ctrl+Right at a line's end goes to the next line")
        << "one\ntwo" << TextPos{0, 3} << Keys{{Qt::Key_Right, Qt::ControlModifier}} << "one\ntwo"
        << TextPos{1, 0} << "";
    // The anchor stays at column 1 of the first line while the caret goes to column 2 and then
    // straight down, so the selection runs across the break.
    QTest::newRow("Shift with the arrows selects")
        << "aaa\naaaa" << TextPos{0, 1}
        << Keys{{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Down, Qt::ShiftModifier}}
        << "aaa\naaaa" << TextPos{1, 2} << "aa\naa";
    QTest::newRow("Ctrl+Shift+Left selects a word back")
        << "one two" << TextPos{0, 7}
        << Keys{{Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier}} << "one two"
        << TextPos{0, 4} << "two";
    // Shift+Home and Shift+Right leave the anchor at 3 and the caret at 1. A plain Left then goes
    // to the selection's start, 1, instead of one further left to 0.
    QTest::newRow("Left without Shift ends a selection at its start")
        << "Tea" << TextPos{0, 3}
        << Keys{{Qt::Key_Home, Qt::ShiftModifier},
                {Qt::Key_Right, Qt::ShiftModifier},
                {Qt::Key_Left}}
        << "Tea" << TextPos{0, 1} << "";
    QTest::newRow("Ctrl+A, then typing replaces everything")
        << "Tea\nOats" << TextPos{0, 0} << Keys{{Qt::Key_A, Qt::ControlModifier}, typed('x')} << "x"
        << TextPos{0, 1} << "";
    QTest::newRow("Ctrl+Z undoes the typing at once; Ctrl+Y redoes it")
        << "Tea" << TextPos{0, 3}
        << Keys{typed('s'), typed('!'), ctrlZ, {Qt::Key_Y, Qt::ControlModifier}} << "Teas!"
        << TextPos{0, 5} << "";
    QTest::newRow("Ctrl+Shift+Z redoes too")
        << "Tea" << TextPos{0, 3}
        << Keys{typed('s'), ctrlZ, {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}} << "Teas"
        << TextPos{0, 4} << "";
    QTest::newRow("undoing Enter joins the lines again")
        << "TeaOats" << TextPos{0, 3} << Keys{{Qt::Key_Return, Qt::NoModifier, "\r"}, ctrlZ}
        << "TeaOats" << TextPos{0, 3} << "";
    QTest::newRow("Alt keys type nothing")
        << "Tea" << TextPos{0, 3} << Keys{{Qt::Key_D, Qt::AltModifier, "d"}} << "Tea"
        << TextPos{0, 3} << "";
    // The tab has to go into the text; in many widgets this key would move the focus on instead.
    QTest::newRow("Tab types a tab")
        << "Tea" << TextPos{0, 0} << Keys{{Qt::Key_Tab, Qt::NoModifier, "\t"}} << "\tTea"
        << TextPos{0, 1} << "";
    QTest::newRow("Ctrl+Backspace deletes a word back")
        << "one two" << TextPos{0, 7} << Keys{{Qt::Key_Backspace, Qt::ControlModifier}} << "one "
        << TextPos{0, 4} << "";
    // The emoji takes two UTF-16 units, so the caret starts at 1 + 2 = 3. Removing one unit would
    // leave half a character behind.
    QTest::newRow("Backspace takes a surrogate pair at once")
        << QString::fromUtf16(u"a\U0001F600") << TextPos{0, 3} << Keys{backspace} << "a"
        << TextPos{0, 1} << "";
}

void TestLineEditor::keysEditAndMove() {
    QFETCH(QString, text);
    QFETCH(TextPos, caret);
    QFETCH(Keys, keys);
    QFETCH(QString, after);
    QFETCH(TextPos, caretAfter);
    QFETCH(QString, selected);

    ShownEditor shown(text);
    // Both ends at the same place make a bare caret without a selection.
    shown.editor->setSelection(caret, caret);
    for (const Key& key : keys)
        QTest::sendKeyEvent(QTest::Click, shown.editor, key.key, key.text, key.modifiers);
    QCOMPARE(shown.editor->toPlainText(), after);
    QCOMPARE(shown.editor->caret(), caretAfter);
    QCOMPARE(shown.editor->selectedText(), selected);
}

void TestLineEditor::pagesAndTheEndScrollTheView() {
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    ShownEditor shown(lines.join(QLatin1Char('\n')));
    LineEditor* editor = shown.editor;
    QScrollBar* bar = editor->verticalScrollBar();
    const int page = bar->pageStep();
    QVERIFY(page > 5);
    // The bar counts in lines, so its maximum is the top line that leaves just one page below it.
    QCOMPARE(bar->maximum(), 200 - page);

    // PgDn moves the view to the first line not wholly shown, and the caret as far.
    QTest::keyClick(editor, Qt::Key_PageDown);
    const std::size_t moved = editor->caret().line;
    // The range allows for a view whose height is not a whole number of lines. Caret and top line
    // both start at 0, so they must land on the same line.
    QVERIFY(moved >= std::size_t(page) && moved <= std::size_t(page) + 1);
    QCOMPARE(editor->topLine(), moved);
    QTest::keyClick(editor, Qt::Key_PageUp);
    QCOMPARE(editor->caret().line, std::size_t(0));
    QCOMPARE(editor->topLine(), std::size_t(0));

    // Ctrl+End shows the last line at the bottom, its margin below out of view.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    // The caret's line must be wholly visible, but the bar may stop one short of its maximum.
    QVERIFY(bar->value() >= bar->maximum() - 1);
    QVERIFY(editor->viewport()->rect().contains(editor->caretRect()));
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(bar->value(), 0);

    // The wheel scrolls three lines a notch, and leaves the caret.
    QWheelEvent wheel(QPointF(50, 50), editor->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor->viewport(), &wheel);
    QCOMPARE(bar->value(), 3);
    QCOMPARE(editor->caret(), (TextPos{0, 0}));
    // Down from the top line visible brings it back into view.
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(editor->topLine(), std::size_t(1));
}

void TestLineEditor::mouseSelects() {
    ShownEditor shown(QStringLiteral("one two three\nsecond line"));
    LineEditor* editor = shown.editor;
    QWidget* view = editor->viewport();
    // Column 5 lies between the "t" and the "w" of "two", so the click has to find a place inside
    // a word.
    const QPoint two = shown.pointAt({0, 5});
    QTest::mouseClick(view, Qt::LeftButton, {}, two);
    QCOMPARE(editor->caret(), (TextPos{0, 5}));

    // A click past a line's end puts the caret at its end; Shift+click selects up to it.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, QPoint(230, two.y()));
    QCOMPARE(editor->selectedText(), QStringLiteral("wo three"));

    // A drag selects from the press to the release.
    const QPoint from = shown.pointAt({0, 4});
    const QPoint to = shown.pointAt({1, 6});
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    // A move carries no button of its own but lists the left one as held down, and that marks it
    // as a drag.
    QMouseEvent drag(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &drag);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    QCOMPARE(editor->selectedText(), QStringLiteral("two three\nsecond"));

    // A double click selects the word under it.
    const QPoint word = shown.pointAt({1, 9});
    QTest::mouseDClick(view, Qt::LeftButton, {}, word);
    QCOMPARE(editor->selectedText(), QStringLiteral("line"));
    // The word runs from column 7 to 11, and the caret ends up behind it, not at the place
    // clicked.
    QCOMPARE(editor->caret(), (TextPos{1, 11}));
}

void TestLineEditor::clipboardCutCopyPaste() {
    ShownEditor shown(QStringLiteral("Tea\nOats"));
    LineEditor* editor = shown.editor;
    // The selection crosses a break, so the cut also joins the rest of both lines: "T" and "ts"
    // become "Tts".
    editor->setSelection({0, 1}, {1, 2});
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ea\nOa"));
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Tts"));
    QGuiApplication::clipboard()->setText(QStringLiteral("Rye\r\nBran\n"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // "\r\n" counts as one break, so no "\r" reaches the stored lines. The final "\n" of the
    // pasted text pushes "ts" onto a line of its own, where the caret stands at column 0.
    QCOMPARE(editor->toPlainText(), QStringLiteral("TRye\nBran\nts"));
    QCOMPARE(editor->caret(), (TextPos{2, 0}));
    QCOMPARE(storedLines(editor), (std::vector<std::string>{"TRye", "Bran", "ts"}));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    // One undo takes back the whole paste with its two breaks, and leaves the cut before it alone.
    QCOMPARE(editor->toPlainText(), QStringLiteral("Tts"));
}

void TestLineEditor::contextMenuHasTheUsualItems() {
    // Opens the menu through a context menu event and lists its entries, marking disabled ones.
    // The part of a label after the tab is dropped, as that is the shortcut.
    const auto items = [](LineEditor* editor) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                                editor->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(editor->viewport(), &event);
        QMenu* menu = editor->findChild<QMenu*>();
        QStringList shown;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                shown << action->text().section(QLatin1Char('\t'), 0, 0) +
                             (action->isEnabled() ? "" : " (off)");
        }
        // The menu is a child of the editor, so it has to go before the next call, or findChild
        // could return this old one.
        delete menu;
        return shown;
    };
    ShownEditor shown(QStringLiteral("Tea"));
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    // A selection turns on Cut, Copy and Delete, and text on the clipboard turns on Paste. The
    // text set when the editor was made has left no undo step.
    shown.editor->setSelection({0, 0}, {0, 2});
    QCOMPARE(items(shown.editor), (QStringList{"&Undo (off)", "&Redo (off)", "Cu&t", "&Copy",
                                               "&Paste", "Delete", "Select All"}));
    shown.editor->setReadOnly(true);
    shown.editor->setSelection({0, 0}, {0, 0});
    // A read-only editor drops the entries that change text. Copy stays but is off, because
    // nothing is selected.
    QCOMPARE(items(shown.editor), (QStringList{"&Copy (off)", "Select All"}));
}

void TestLineEditor::inputMethodCommitsText() {
    ShownEditor shown(QStringLiteral("caf"));
    LineEditor* editor = shown.editor;
    editor->setSelection({0, 3}, {0, 3});
    QInputMethodEvent composing(QStringLiteral("e"), {});
    QApplication::sendEvent(editor, &composing);
    QCOMPARE(editor->toPlainText(), QStringLiteral("caf")); // composed text is not yet typed
    // A second event without composing text ends the composition, and what it commits is inserted
    // at the caret.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u00e9"));
    QApplication::sendEvent(editor, &commit);
    QCOMPARE(editor->toPlainText(), QStringLiteral("caf\u00e9"));
    QCOMPARE(editor->caret(), (TextPos{0, 4}));
    QCOMPARE(editor->inputMethodQuery(Qt::ImSurroundingText).toString(),
             QStringLiteral("caf\u00e9"));
}

void TestLineEditor::screenReaderReadsTextCaretAndSelection() {
    ShownEditor shown(QStringLiteral("Tea\nOats"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(shown.editor);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(accessible->state().multiLine);
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(text);
    // A screen reader sees one run of characters in which the break counts as one: 3 + 1 + 4.
    QCOMPARE(text->characterCount(), 8);
    // The end offset is exclusive: 2 is the "a" of "Tea", 3 the break, and 4 and 5 are "Oa".
    QCOMPARE(text->text(2, 6), QStringLiteral("a\nOa"));
    shown.editor->setSelection({0, 1}, {1, 2});
    QCOMPARE(text->cursorPosition(), 6);
    int start = 0;
    int end = 0;
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(start, 1);
    QCOMPARE(end, 6);
    // Offset 3 is the break itself, which means the caret stands at the end of "Tea" and not on
    // the next line.
    text->setCursorPosition(3);
    QCOMPARE(shown.editor->caret(), (TextPos{0, 3}));
    accessible->editableTextInterface()->insertText(3, QStringLiteral("s"));
    QCOMPARE(shown.editor->toPlainText(), QStringLiteral("Teas\nOats"));
}

void TestLineEditor::screenReaderReadsLinesWithoutTheirBreaks_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("after");
    // The text is "\nBeans\nSalmon\n": an empty line, two items and the empty line after them.
    QTest::newRow("empty first line") << 0 << ""
                                      << ""
                                      << "Beans";
    QTest::newRow("start of a line") << 1 << ""
                                     << "Beans"
                                     << "Salmon";
    // Offset 6 is the break after "Beans" and belongs to the line it ends.
    QTest::newRow("at a line break") << 6 << ""
                                     << "Beans"
                                     << "Salmon";
    // "Beans" takes up offsets 1 to 5 and "Salmon" 7 to 12, so 9 is its "l". The empty line after
    // the final break counts as the next line.
    QTest::newRow("inside the last item") << 9 << "Beans"
                                          << "Salmon"
                                          << "";
    // 14 is one past the last character and still a valid place: the empty last line.
    QTest::newRow("the end") << 14 << "Salmon"
                             << ""
                             << "";
}

// A line reads without its break, and the range a reader measures for it (the platform bridge
// takes in the character at the range's end) stays on that line, so that a review of the screen
// lines it up with what stands beside it. The scroll bars are no lines of their own.
void TestLineEditor::screenReaderReadsLinesWithoutTheirBreaks() {
    QFETCH(int, offset);
    QFETCH(QString, before);
    QFETCH(QString, at);
    QFETCH(QString, after);
    ShownEditor shown(QStringLiteral("\nBeans\nSalmon\n"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(shown.editor);
    QCOMPARE(accessible->childCount(), 0);
    QAccessibleTextInterface* text = accessible->textInterface();
    int start = -1;
    int end = -1;
    // start and end are checked as well as the returned text: reading that range back must give
    // the same line, even where it is empty.
    QCOMPARE(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), at);
    QCOMPARE(text->text(start, end), at);
    QCOMPARE(text->characterRect(end).top(), text->characterRect(start).top());
    QCOMPARE(text->textBeforeOffset(offset, QAccessible::LineBoundary, &start, &end), before);
    QCOMPARE(text->text(start, end), before);
    QCOMPARE(text->textAfterOffset(offset, QAccessible::LineBoundary, &start, &end), after);
    QCOMPARE(text->text(start, end), after);
}

// A long Latin-1 list: edits near the top and the end, one undone, write back every other line's
// bytes and only the edited lines anew.
void TestLineEditor::editsOfALongListKeepEveryOtherLinesBytes() {
    std::vector<std::string> loaded;
    for (int i = 0; i < 5000; ++i)
        loaded.push_back("caf\xe9 " + std::to_string(i));
    ItemList list;
    list.setLines({loaded, true});
    QWidget page;
    auto* editor = new LineEditor(list, &page);
    editor->setGeometry(0, 0, 241, 300);
    page.show();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral("!"));
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier); // the empty line after the break
    QTest::keyClick(editor, Qt::Key_Backspace);                // drops the final break
    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Delete); // joins lines 4997 and 4998, cut
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);

    std::vector<std::string> expected = loaded;
    expected[1] += "!";
    const TextLines stored = list.textLines();
    QCOMPARE(stored.lines.size(), expected.size());
    QVERIFY(stored.lines == expected);
    QVERIFY(!stored.endsWithBreak);
}

// New lines in the list leave nothing of the old: no undo steps, the caret and the view at the
// top, as when the editor was made.
void TestLineEditor::aListSetAnewResetsTheView() {
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1 with some words to scroll sideways").arg(i);
    ShownEditor shown(lines.join(QLatin1Char('\n')));
    LineEditor* editor = shown.editor;
    // The end of the last line lies below and to the right of what the view shows, so both scroll
    // bars leave zero and the reset has something to undo.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("!"));
    QVERIFY(editor->canUndo());
    QVERIFY(editor->verticalScrollBar()->value() > 0);
    QVERIFY(editor->horizontalScrollBar()->value() > 0);

    QSignalSpy changed(editor, &LineEditor::textChanged);
    shown.list.setLines({{"Tea", "Oats"}, false});
    // New lines are announced once, however many of them there are.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Tea\nOats"));
    QCOMPARE(editor->caret(), TextPos{});
    QCOMPARE(editor->anchor(), TextPos{});
    QVERIFY(!editor->canUndo());
    QCOMPARE(editor->verticalScrollBar()->value(), 0);
    QCOMPARE(editor->horizontalScrollBar()->value(), 0);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Tea\nOats"));
}

// Two views of one list: what one types, the other shows, its caret staying on its own text.
void TestLineEditor::viewsFollowEditsMadeByOthers() {
    ShownEditor shown(QStringLiteral("Tea\nOats\nRye"));
    // A child added to a page already on screen stays hidden until it is shown itself, hence the
    // call to show() below.
    auto* other = new LineEditor(shown.list, &shown.page);
    other->setGeometry(8, 8, 241, 260);
    other->show();
    other->setSelection({2, 1}, {2, 1});
    QTest::keyClicks(other, QStringLiteral("x"));
    QVERIFY(other->canUndo());

    QSignalSpy changed(other, &LineEditor::textChanged);
    QSignalSpy moved(other, &LineEditor::cursorPositionChanged);
    LineEditor* editor = shown.editor;
    editor->setSelection({0, 3}, {0, 3});
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("Bran"));
    QCOMPARE(other->toPlainText(), QStringLiteral("Tea\nBran\nOats\nRxye"));
    QCOMPARE(other->caret(), (TextPos{3, 2}));
    QCOMPARE(changed.size(), 5);
    QCOMPARE(moved.size(), 1);
    QVERIFY(!other->canUndo()); // its steps named lines that have moved since

    // Undo in one view is heard by the other too; a place on lines taken away stays in the list.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(other->toPlainText(), QStringLiteral("Tea\nOats\nRxye"));
    QCOMPARE(other->caret(), (TextPos{2, 2}));
    shown.list.setText(u"a");
    QCOMPARE(other->caret(), TextPos{});
    other->setSelection({0, 1}, {0, 1});
    // Here the line stays but gets shorter than the caret's column, so the caret must move from 1
    // to 0.
    shown.list.replace({0, 0}, {0, 1}, u"");
    QCOMPARE(other->caret(), TextPos{});
    QCOMPARE(other->toPlainText(), QString());
}

// A list destroyed while an editor shows it is a fault of their owner: the editor says so and
// the program stops rather than read freed memory.
void TestLineEditor::anEditorOutlivingItsListIsReported() {
    QVERIFY(vimtally::testing::abortsSaying(
        [] {
            QWidget page;
            auto list = std::make_unique<ItemList>();
            list->setLines({{"Tea"}, false});
            new LineEditor(*list, &page);
            page.show();
            // The page and the editor it owns are still alive at this point, so the list goes
            // first, the reverse of the order ShownEditor keeps.
            list.reset();
        },
        "an item list editor outlived the item list"));
}

QTEST_MAIN(TestLineEditor)
#include "tst_line_editor.moc"
