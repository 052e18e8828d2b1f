#pragma once

#include "record/item_list.h"
#include "record/text_lines.h"
#include "ui/line_editor/edit_history.h"
#include "ui/line_editor/line_layouts.h"
#include "ui/line_editor/line_offsets.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <memory>

class QMenu;
class QPainter;
class QTextCharFormat;
class QTextLayout;
class QMimeData;

namespace vimtally {

// A view of an item list (record/item_list.h) that edits it as a plain text editor edits its
// document: it shows and edits the list it is given, never a copy, and follows every change made
// to the list by others. Only the lines on screen are decoded and laid out, so a list of a million
// lines shows as fast as one of ten. It looks and answers the keys and the mouse as Qt's plain
// text editor does with no line wrap: the same margins, caret, selection colours, word moves, undo
// steps and context menu. The undo steps are the editor's own, as its caret is.
class LineEditor : public QAbstractScrollArea, private ItemListObserver {
    Q_OBJECT

public:
    // Lines longer than this are beyond what the editor holds: they are shown cut, and the
    // editor turns read-only so that the stored bytes go back unchanged.
    static constexpr std::size_t maxLineBytes = maxShownLineBytes;

    // The list must outlive the editor.
    explicit LineEditor(ItemList& list, QWidget* parent = nullptr);
    ~LineEditor() override;

    // The whole text, lines joined by '\n'; setting it is an edit of the whole list that clears
    // the undo steps, as a plain text editor's setPlainText() does.
    void setPlainText(const QString& text);
    QString toPlainText() const;
    // Puts `text` in place of the selection, as one edit (a paste).
    void insertPlainText(const QString& text);

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    const ItemList& itemList() const { return *list_; }
    TextPos caret() const { return caret_; }
    TextPos anchor() const { return anchor_; }
    // Selects from `anchor` to `caret` (clamped to the text) and brings the caret into view.
    void setSelection(TextPos anchor, TextPos caret);
    QString selectedText() const;
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }

    // The place nearest a point of the viewport, and the caret's rectangle in the viewport.
    TextPos positionAt(QPoint point);
    QRect caretRect();
    // The rectangle of the character at a place, in the viewport (one pixel wide at a line's end).
    QRect characterRect(TextPos at);
    // Places as offsets into the whole text, as accessibility tools count them.
    int characterCount() const { return offsets_.characterCount(); }
    int offsetOf(TextPos at) const { return offsets_.offsetOf(at); }
    TextPos positionAtOffset(int offset) const { return offsets_.positionAt(offset); }
    // The lines of the viewport's top line and left edge, as the scroll bars hold them.
    std::size_t topLine() const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public slots:
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();

signals:
    void textChanged();
    void cursorPositionChanged();
    void selectionChanged();

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    enum class Unit { Character, Word, Line };

    void itemListReset() override;
    void itemLinesReplaced(std::size_t first, std::size_t removed, std::size_t added) override;
    void itemListDestroyed() override;
    // Keeps a place on its text through lines replaced by someone else, and within the list.
    TextPos followReplaced(TextPos at, std::size_t first, std::size_t removed,
                           std::size_t added) const;
    TextPos clamped(TextPos at) const;
    QString lineText(std::size_t line) const;

    QMenu* createContextMenu();
    QTextCharFormat selectionFormat() const;
    void paintLine(QPainter& painter, const QTextLayout& layout, std::size_t line, QPointF offset,
                   const QTextCharFormat& selected, QRect exposed);
    void startDrag();
    bool insideSelection(TextPos at) const;
    bool handleEditKey(QKeyEvent* event);
    bool handleMoveKey(QKeyEvent* event);
    // Puts `text` in place of the selection as one edit of the given kind.
    void replaceSelection(const QString& text, EditHistory::Kind kind);
    ItemList::Replaced replaceInList(TextPos from, TextPos to, const QString& text);
    void deleteTo(TextPos other, EditHistory::Kind kind);
    void afterEdit();
    void moveCaret(TextPos to, bool keepAnchor, bool keepX = false);
    void applyHistory(std::optional<TextSelection> shown);
    void insertFromMimeData(const QMimeData* data);

    // Moves through the text as Qt's text cursor does.
    TextPos nextCharacter(TextPos from);
    TextPos previousCharacter(TextPos from);
    TextPos nextWord(TextPos from);
    TextPos previousWord(TextPos from);
    TextPos wordStart(TextPos at);
    TextPos wordEnd(TextPos at);
    TextPos lineAbove(TextPos from, int lines);
    // Scrolls a page and, unless `keepAnchor` is nothing, moves the caret as far.
    void pageUpDown(bool down, std::optional<bool> keepAnchor);

    // The top of the line in the viewport, or nothing when it is outside the lines painted.
    qreal lineTop(std::size_t line);
    qreal contentTop() const;
    qreal caretX(TextPos at);
    void adjustScrollBars();
    void ensureCaretVisible();
    void restartBlink();
    void setCaretShown(bool shown);
    void setSelectionClipboard();
    void notifyCursor(TextPos oldCaret, TextPos oldAnchor);

    ItemList* list_;
    // An empty list shown in place of one destroyed while shown, so that a lifetime fault is
    // reported rather than read through.
    LineLayouts layouts_{*list_};
    LineOffsets offsets_{*list_};
    EditHistory history_;
    bool editing_ = false; // an edit of our own is under way: it places the caret itself
    TextPos caret_;
    TextPos anchor_;
    qreal wantedX_ = -1; // kept through moves up and down, as a text cursor keeps its x
    bool readOnly_ = false;
    bool caretShown_ = false;
    QString preedit_; // what an input method is composing, shown at the caret
    int preeditCursor_ = 0;
    QBasicTimer blink_;
    QBasicTimer autoScroll_;
    bool selecting_ = false;
    Unit selectUnit_ = Unit::Character;
    TextSelection unitSelection_; // the word or line a double or triple click selected
    QPoint lastPress_;
    bool dragPending_ = false; // a press inside the selection, which a move turns into a drag
    std::optional<TextPos> dropCaret_;
    QElapsedTimer sinceDoubleClick_;
};

} // namespace vimtally
