#pragma once

#include "record/text_lines.h"
#include "ui/edit_history.h"
#include "ui/line_document.h"
#include "ui/line_layouts.h"
#include "ui/line_offsets.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>

class QMenu;
class QPainter;
class QTextCharFormat;
class QTextLayout;
class QMimeData;

namespace vimtally {

// A memo of text lines held as bytes, edited as a plain text editor edits them. Lines nobody edits
// are given back byte for byte; once the user edits, the typed text is taken, untouched lines with
// their own bytes (typed_lines.h). Only the lines on screen are decoded and laid out, so a list of
// a million lines shows as fast as one of ten. It looks and answers the keys and the mouse as Qt's
// plain text editor does with no line wrap: the same margins, caret, selection colours, word
// moves, undo steps and context menu.
class LineEditor : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Lines longer than this are beyond what the editor holds: they are shown cut, and the
    // editor turns read-only so that the stored bytes go back unchanged.
    static constexpr std::size_t maxLineBytes = maxShownLineBytes;

    explicit LineEditor(QWidget* parent = nullptr);
    ~LineEditor() override;

    void setTextLines(TextLines lines);
    TextLines textLines() const;

    // The whole text, lines joined by '\n'; setting it is an edit of the whole list that clears
    // the undo steps, as a plain text editor's setPlainText() does.
    void setPlainText(const QString& text);
    QString toPlainText() const { return document_.toPlainText(); }

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    const LineDocument& document() const { return document_; }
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
    friend class LineEditorAccessible;
    enum class Unit { Character, Word, Line };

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
    void deleteTo(TextPos other, EditHistory::Kind kind);
    void afterEdit(std::size_t firstLine);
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

    LineDocument document_;
    LineLayouts layouts_{document_};
    LineOffsets offsets_{document_};
    EditHistory history_;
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
