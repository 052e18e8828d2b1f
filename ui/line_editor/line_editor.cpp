/*
 * Shows an ItemList as scrolling text and keeps a caret, a selection and layout caches in step
 * with it. The list holds the text and the editor observes it: itemListReset() starts afresh,
 * while itemLinesReplaced() shifts the caches and places to fit. The vertical scroll bar counts
 * lines and the horizontal one pixels, so lineTop() and positionAt() convert between places and
 * points by adding up line heights from the top line. Moves such as paging go through moveCaret(),
 * which scrolls and then gives the old places to notifyCursor() to decide which signals to send.
 */
#include "ui/line_editor/line_editor.h"

#include "record/lifetime_fault.h"
#include "ui/text_codec.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>

namespace vimtally {

namespace {

constexpr qreal margin = LineLayouts::margin;

// The characters Qt's text engine takes as standing between words.
bool isWordSeparator(QChar c) {
    // Spaces are not in this set, so callers test isSpace() as well. The underscore is missing
    // too, which makes foo_bar one word.
    return QStringView(u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\").contains(c);
}

} // namespace

LineEditor::LineEditor(ItemList& list, QWidget* parent)
    : QAbstractScrollArea(parent), list_(&list) {
    horizontalScrollBar()->setSingleStep(20);
    // One step is one line, as the bar's value is the number of the top line.
    verticalScrollBar()->setSingleStep(1);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true); // drags come through the viewport, in its coordinates
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_InputMethodEnabled);
    setInputMethodHints(Qt::ImhMultiLine);
    layouts_.setFont(font(), viewport());
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int action) {
        // A click in the bar's groove pages as PgUp and PgDn do, leaving the caret.
        if (action == QAbstractSlider::SliderPageStepAdd ||
            action == QAbstractSlider::SliderPageStepSub) {
            // Qt has already moved the slider position by its own page step but not yet taken it
            // as the value. Putting it back cancels that step, so that only pageUpDown() scrolls.
            verticalScrollBar()->setSliderPosition(verticalScrollBar()->value());
            pageUpDown(action == QAbstractSlider::SliderPageStepAdd, std::nullopt);
        }
    });
    // The list is not owned and must outlive the editor, whose destructor still calls it to stop
    // observing.
    list_->addObserver(*this);
    itemListReset();
}

LineEditor::~LineEditor() {
    list_->removeObserver(*this);
}

// The list took new lines: nothing of the old ones holds, not even the undo steps. A list with a
// line too long to hold is shown cut and kept as it was, so it cannot be edited.
void LineEditor::itemListReset() {
    const bool cut = list_->hasOverlongLine();
    setReadOnly(cut);
    setToolTip(cut ? tr("A line here is too long to edit; it is kept as it was.") : QString());
    history_.clear();
    layouts_.clear();
    layouts_.forgetWidest();
    offsets_.reset();
    caret_ = anchor_ = {};
    unitSelection_ = {};
    dropCaret_.reset();
    wantedX_ = -1;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    adjustScrollBars();
    viewport()->update();
    emit textChanged();
}

// Runs for the editor's own edits as well as for those made elsewhere. The caches are shifted in
// both cases; while editing_ is set, the caret, selection and undo steps are left alone here.
void LineEditor::itemLinesReplaced(std::size_t first, std::size_t removed, std::size_t added) {
    layouts_.replaced(first, removed, added);
    offsets_.replaced(first, removed, added);
    if (editing_)
        return;
    // Someone else edited the list: the undo steps, which name lines, no longer fit it.
    history_.clear();
    // Kept so that notifyCursor() can tell whether the caret or the selection really moved.
    const TextPos oldCaret = caret_;
    const TextPos oldAnchor = anchor_;
    caret_ = followReplaced(caret_, first, removed, added);
    anchor_ = followReplaced(anchor_, first, removed, added);
    unitSelection_ = {followReplaced(unitSelection_.anchor, first, removed, added),
                      followReplaced(unitSelection_.caret, first, removed, added)};
    dropCaret_.reset();
    wantedX_ = -1;
    adjustScrollBars();
    viewport()->update();
    emit textChanged();
    notifyCursor(oldCaret, oldAnchor);
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::TextUpdated);
        QAccessible::updateAccessibility(&changed);
    }
}

// Reached when the list goes away while this editor still points at it, which breaks the rule that
// the list lives longer.
void LineEditor::itemListDestroyed() {
    viewOutlivedPart("an item list editor", "the item list");
}

TextPos LineEditor::followReplaced(TextPos at, std::size_t first, std::size_t removed,
                                   std::size_t added) const {
    if (at.line >= first + removed)
        at.line = at.line - removed + added;
    else if (at.line >= first)
        at.line = added > 0 ? std::min(at.line, first + added - 1) : first;
    return clamped(at);
}

// The line is settled before the column, since the column's limit is the length of that line. The
// list must have at least one line, because lineCount() - 1 is unsigned.
TextPos LineEditor::clamped(TextPos at) const {
    at.line = std::min(at.line, list_->lineCount() - 1);
    at.column = std::clamp<qsizetype>(at.column, 0, lineText(at.line).size());
    return at;
}

QString LineEditor::lineText(std::size_t line) const {
    return toQString(list_->lineText(line));
}

// Changes only the list; the caret and the caches follow through the observer calls.
void LineEditor::setPlainText(const QString& text) {
    list_->setText(toUtf16(text));
}

QString LineEditor::toPlainText() const {
    return toQString(list_->wholeText());
}

void LineEditor::setReadOnly(bool readOnly) {
    if (readOnly_ == readOnly)
        return;
    readOnly_ = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    // The caret shows only in an editor that has the focus and can be edited.
    setCaretShown(hasFocus() && !readOnly);
    QEvent changed(QEvent::ReadOnlyChange);
    QCoreApplication::sendEvent(this, &changed);
    viewport()->update();
}

std::size_t LineEditor::topLine() const {
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

// --- Places and moves --------------------------------------------------------------------------

qreal LineEditor::contentTop() const {
    return topLine() == 0 ? margin : 0; // the document's top margin scrolls away with line 0
}

qreal LineEditor::lineTop(std::size_t line) {
    const std::size_t top = topLine();
    qreal y = contentTop();
    if (line >= top) {
        // Far below the view every line is as high as the top one: no need to lay them out.
        if (line - top > 512)
            return y + static_cast<qreal>(line - top) * layouts_.height(top);
        for (std::size_t i = top; i < line; ++i)
            y += layouts_.height(i);
        return y;
    }
    // The same estimate upwards, so a caret far above the view does not cause every line between
    // to be laid out.
    if (top - line > 512)
        return y - static_cast<qreal>(top - line) * layouts_.height(top);
    for (std::size_t i = line; i < top; ++i)
        y -= layouts_.height(i);
    return y;
}

// Gives x within the line, without the horizontal scroll that caretRect() takes off, so a
// remembered x stays valid when the view scrolls sideways.
qreal LineEditor::caretX(TextPos at) {
    const QTextLayout& layout = layouts_.at(at.line);
    const int column = static_cast<int>(at.column);
    return layout.lineForTextPosition(column).cursorToX(column);
}

QRect LineEditor::caretRect() {
    const qreal top = lineTop(caret_.line); // first: it may lay out other lines
    const QTextLayout& layout = layouts_.at(caret_.line);
    const int column = static_cast<int>(caret_.column);
    const QTextLine row = layout.lineForTextPosition(column);
    const qreal x = row.cursorToX(column) - horizontalScrollBar()->value();
    return QRectF(x, top + row.y(), 1, row.height()).toRect();
}

QRect LineEditor::characterRect(TextPos at) {
    const qreal top = lineTop(at.line); // first: it may lay out other lines
    const QTextLayout& layout = layouts_.at(at.line);
    const int column = static_cast<int>(at.column);
    const QTextLine row = layout.lineForTextPosition(column);
    const qreal x = row.cursorToX(column) - horizontalScrollBar()->value();
    // At the end of a line there is no next character and the width comes out as 0; the rectangle
    // is then made one pixel wide.
    const qreal width = row.cursorToX(column + 1) - row.cursorToX(column);
    return QRectF(x, top + row.y(), std::max<qreal>(width, 1), row.height()).toRect();
}

// Walks up or down from the top line until the line under the point is found, then looks for the
// row and column in it. A point below the last line gives the end of the text.
TextPos LineEditor::positionAt(QPoint point) {
    const std::size_t count = list_->lineCount();
    std::size_t line = topLine();
    qreal y = contentTop();
    if (point.y() < y) {
        while (line > 0 && point.y() < y) {
            --line;
            y -= layouts_.height(line);
        }
    } else {
        while (line + 1 < count && y + layouts_.height(line) <= point.y()) {
            y += layouts_.height(line);
            ++line;
        }
    }
    const QTextLayout& layout = layouts_.at(line);
    const qreal x = point.x() + horizontalScrollBar()->value();
    const qreal inLine = point.y() - y;
    int column = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine row = layout.lineAt(i);
        const QRectF rect = row.naturalTextRect();
        // A row below the point holds the column back to its start and a row above pushes it to
        // its end, so a point that hits no row still gets the nearest end.
        if (rect.top() > inLine) {
            column = std::min(column, row.textStart());
        } else if (rect.bottom() <= inLine) {
            column = std::max(column, row.textStart() + row.textLength());
        } else {
            column = row.xToCursor(x, QTextLine::CursorBetweenCharacters);
            break;
        }
    }
    return {line, std::clamp<qsizetype>(column, 0, lineText(line).size())};
}

// The layout steps over whole characters as the user sees them, so the caret never lands inside a
// surrogate pair. At the end of a line the step goes to the start of the next, and at the end of
// the text it stays.
TextPos LineEditor::nextCharacter(TextPos from) {
    if (from.column >= lineText(from.line).size())
        return from.line + 1 < list_->lineCount() ? TextPos{from.line + 1, 0} : from;
    const int column = static_cast<int>(from.column);
    return {from.line, layouts_.at(from.line).nextCursorPosition(column)};
}

TextPos LineEditor::previousCharacter(TextPos from) {
    if (from.column == 0)
        return from.line > 0 ? TextPos{from.line - 1, lineText(from.line - 1).size()} : from;
    const int column = static_cast<int>(from.column);
    return {from.line, layouts_.at(from.line).previousCursorPosition(column)};
}

// A line's end is a stop of its own: from there the move only crosses to the start of the next
// line.
TextPos LineEditor::nextWord(TextPos from) {
    if (from.column >= lineText(from.line).size())
        return nextCharacter(from);
    const int column = static_cast<int>(from.column);
    return {from.line, layouts_.at(from.line).nextCursorPosition(column, QTextLayout::SkipWords)};
}

TextPos LineEditor::previousWord(TextPos from) {
    if (from.column == 0)
        return previousCharacter(from);
    const int column = static_cast<int>(from.column);
    return {from.line,
            layouts_.at(from.line).previousCursorPosition(column, QTextLayout::SkipWords)};
}

// The start and end of the word at a place, as a double click selects it.
TextPos LineEditor::wordStart(TextPos at) {
    const QString text = lineText(at.line);
    if (at.column == 0)
        return at;
    if (at.column == text.size() &&
        (text[at.column - 1].isSpace() || isWordSeparator(text[at.column - 1])))
        return at;
    // Starts one past the place, so that a place already at the start of a word stays there. In
    // "one two", column 4 looks back from 5 and finds 4; looking back from 4 would find 0.
    const int column = static_cast<int>(at.column < text.size() ? at.column + 1 : at.column);
    return {at.line, layouts_.at(at.line).previousCursorPosition(column, QTextLayout::SkipWords)};
}

// A run of separators counts as a word: in "a->b", column 1 gives 3. On a space neither loop
// moves, and the place comes back unchanged.
TextPos LineEditor::wordEnd(TextPos at) {
    const QString text = lineText(at.line);
    qsizetype column = at.column;
    if (column >= text.size())
        return at;
    if (isWordSeparator(text[column])) {
        ++column;
        while (column < text.size() && isWordSeparator(text[column]))
            ++column;
    } else {
        while (column < text.size() && !text[column].isSpace() && !isWordSeparator(text[column]))
            ++column;
    }
    return {at.line, column};
}

TextPos LineEditor::lineAbove(TextPos from, int lines) {
    // Set by the first move up or down and kept by the next ones, so passing a short line does not
    // pull the caret left for good. A negative value means none is held.
    if (wantedX_ < 0)
        wantedX_ = caretX(from);
    const auto last = static_cast<long long>(list_->lineCount()) - 1;
    const long long wanted = static_cast<long long>(from.line) - lines;
    if (wanted < 0 || wanted > last)
        return from; // a text cursor stays put on the first line going up, the last going down
    const auto line = static_cast<std::size_t>(wanted);
    const QTextLine row = layouts_.at(line).lineAt(0);
    return {line, row.xToCursor(wantedX_)};
}

void LineEditor::pageUpDown(bool down, std::optional<bool> keepAnchor) {
    const std::size_t top = topLine();
    const std::size_t count = list_->lineCount();
    const qreal height = viewport()->height();
    // The lines wholly in view.
    std::size_t shown = 0;
    for (qreal y = contentTop(); top + shown < count; ++shown) {
        y += layouts_.height(top + shown);
        if (y > height)
            break;
    }
    // Decided before scrolling: with nothing further to show, the caret goes to the first or last
    // line instead of moving by a page.
    const bool atEnd = down ? top + shown >= count : top == 0;
    // A view too low for even one line still moves by one.
    const std::size_t page = std::max<std::size_t>(shown, 1);
    QScrollBar* bar = verticalScrollBar();
    const std::size_t newTop =
        down ? std::min<std::size_t>(top + page, static_cast<std::size_t>(bar->maximum()))
             : (top > page ? top - page : 0);
    bar->setValue(static_cast<int>(newTop));
    if (!keepAnchor)
        return;

    if (wantedX_ < 0)
        wantedX_ = caretX(caret_);
    std::size_t line = caret_.line;
    if (atEnd)
        line = down ? count - 1 : 0;
    else if (down)
        line = std::min(count - 1, line + (newTop - top));
    else
        line = line > top - newTop ? line - (top - newTop) : 0;
    const TextPos to{line, layouts_.at(line).lineAt(0).xToCursor(wantedX_)};
    moveCaret(to, *keepAnchor, true);
}

void LineEditor::moveCaret(TextPos to, bool keepAnchor, bool keepX) {
    const TextPos oldCaret = caret_;
    const TextPos oldAnchor = anchor_;
    caret_ = to;
    if (!keepAnchor)
        anchor_ = to;
    // Any move but one up or down drops the held x, so the next vertical move measures it afresh.
    if (!keepX)
        wantedX_ = -1;
    ensureCaretVisible();
    notifyCursor(oldCaret, oldAnchor);
}

void LineEditor::setSelection(TextPos anchor, TextPos caret) {
    anchor_ = clamped(anchor);
    moveCaret(clamped(caret), true);
}

QString LineEditor::selectedText() const {
    // The caret may lie before the anchor, so the two are put in text order first.
    return toQString(list_->text(std::min(anchor_, caret_), std::max(anchor_, caret_)));
}

void LineEditor::notifyCursor(TextPos oldCaret, TextPos oldAnchor) {
    restartBlink();
    viewport()->update();
    if (caret_ != oldCaret) {
        emit cursorPositionChanged();
        if (QAccessible::isActive()) {
            QAccessibleTextCursorEvent moved(this, offsets_.offsetOf(caret_));
            QAccessible::updateAccessibility(&moved);
        }
    }
    if (caret_ != oldCaret || anchor_ != oldAnchor) {
        // A plain caret move with nothing selected before or after is no change of selection.
        if (anchor_ != caret_ || oldAnchor != oldCaret) {
            emit selectionChanged();
            if (QAccessible::isActive()) {
                QAccessibleTextSelectionEvent selected(
                    this, offsets_.offsetOf(std::min(anchor_, caret_)),
                    offsets_.offsetOf(std::max(anchor_, caret_)));
                QAccessible::updateAccessibility(&selected);
            }
        }
        // Tells the input method to ask again where the caret is, so that its window can follow.
        updateMicroFocus();
    }
    if (anchor_ != caret_)
        setSelectionClipboard();
}

void LineEditor::setSelectionClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Only some platforms, such as X11, have a clipboard for the current selection; elsewhere the
    // selected text is not even built.
    if (!clipboard->supportsSelection())
        return;
    clipboard->setText(selectedText(), QClipboard::Selection);
}

} // namespace vimtally
