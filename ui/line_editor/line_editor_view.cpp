/*
 * Draws the lines in view with their selection and carets, and keeps the scroll bars fitting the
 * text. The vertical bar counts lines and the horizontal one pixels, so a vertical position is
 * worked out by adding up line heights from layouts_. Laying out a line can raise the widest width
 * known, which is why painting and caret moves may end in adjustScrollBars. Font and width changes
 * go to layouts_ before the bars are set, since the bars are measured from it.
 */
#include "ui/line_editor/line_editor.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOption>
#include <QTextLayout>
#include <algorithm>

// The line editor's view: the caret, focus, scroll bars and painting.
namespace vimtally {

namespace {

constexpr qreal margin = LineLayouts::margin;

} // namespace

// Calling this again while the caret blinks starts a new phase with the caret lit. Without focus,
// or when read-only, the caret is hidden and the timer stopped.
void LineEditor::restartBlink() {
    if (!hasFocus() || readOnly_) {
        setCaretShown(false);
        return;
    }
    setCaretShown(true);
}

void LineEditor::setCaretShown(bool shown) {
    caretShown_ = shown;
    // The flash time covers a whole cycle, lit and dark, so the timer runs at half of it: 1000
    // gives a change every 500 ms. Below 2 the half would be 0, so the caret is lit steadily with
    // no timer.
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (shown && flashTime >= 2)
        blink_.start(flashTime / 2, this);
    else
        blink_.stop();
    viewport()->update();
}

void LineEditor::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
}

void LineEditor::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // A selection in progress ends with the focus, or later moves and timer ticks would go on
    // extending it.
    selecting_ = false;
    autoScroll_.stop();
    setCaretShown(false);
}

void LineEditor::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        layouts_.setFont(font(), viewport());
        // Must come before adjustScrollBars: widths only ever raise the maximum, so one measured
        // in a larger font would keep the horizontal bar too long.
        layouts_.forgetWidest();
        adjustScrollBars();
        viewport()->update();
    }
}

void LineEditor::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // While hidden, the bars were set from an estimate. Now they can be measured.
    adjustScrollBars();
}

void LineEditor::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A plain text editor lays its lines out anew for the new width, and measures them afresh.
    layouts_.forgetWidest();
    layouts_.setLineWidth(viewport()->width() - 2 * margin);
    adjustScrollBars();
}

// The whole viewport is repainted instead of shifting its pixels, as one step of the vertical bar
// is a line of any height.
void LineEditor::scrollContentsBy(int, int) {
    viewport()->update();
}

void LineEditor::adjustScrollBars() {
    const std::size_t count = list_->lineCount();
    int maximum = 0;
    int page = 0;
    if (isVisible()) {
        // As a plain text editor: the bar's end leaves the last line at the bottom of the view.
        const qreal visible = viewport()->height() - margin - 1;
        qreal y = 0;
        std::size_t fromBottom = 0;
        for (std::size_t line = count; line-- > 0;) {
            y += layouts_.height(line) + (line + 1 == count ? margin : 0);
            if (y > visible)
                break;
            ++fromBottom;
        }
        maximum = static_cast<int>(count - fromBottom);
        page = static_cast<int>(fromBottom);
    } else {
        // Hidden, the bars are guessed from the line count and the font's spacing, without laying
        // out any line.
        maximum = static_cast<int>(count) - 1;
        const int spacing = fontMetrics().lineSpacing();
        page = spacing != 0 ? viewport()->height() / spacing : 0;
    }
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, maximum));
    vertical->setPageStep(page);
    QScrollBar* horizontal = horizontalScrollBar();
    // At least the viewport's width, so the range is not negative: a widest line of 650 in a view
    // of 400 gives 0 to 250, a narrow text 0 to 0.
    const qreal width = std::max<qreal>(layouts_.widest(), viewport()->width());
    horizontal->setRange(0, static_cast<int>(width) - viewport()->width());
    horizontal->setPageStep(viewport()->width());
}

// Scrolls no further than needed vertically, but puts the caret in the middle when it has to
// scroll sideways.
void LineEditor::ensureCaretVisible() {
    QScrollBar* vertical = verticalScrollBar();
    const std::size_t top = topLine();
    const qreal height = viewport()->height();
    if (caret_.line < top) {
        vertical->setValue(static_cast<int>(caret_.line));
    } else {
        const qreal bottom = lineTop(caret_.line) + layouts_.height(caret_.line);
        if (bottom >= height) {
            // The caret's line becomes the last one wholly in view.
            std::size_t first = caret_.line;
            qreal h = layouts_.height(first);
            while (first > 0 && h < height) {
                --first;
                h += layouts_.height(first);
            }
            if (h + (first == 0 ? margin : 0) > height)
                ++first;
            // A caret line taller than the view has already pushed first one past it. The minimum
            // brings that line back to the top.
            vertical->setValue(static_cast<int>(std::min(first, caret_.line)));
        }
    }
    // Before the horizontal bar is moved, its range must cover the lines just laid out, as
    // setValue clamps to the range.
    adjustScrollBars();
    QScrollBar* horizontal = horizontalScrollBar();
    const QRect caret = caretRect().adjusted(-4, 0, 4, 0);
    const QRect visible = viewport()->rect();
    // The caret's x is in the viewport, so the bar's value is added to get its place in the text.
    // With the caret at 450, the bar at 100 and a view of 400, the bar goes to 350 and the caret
    // to 200.
    if (caret.left() < visible.left() || caret.right() > visible.right())
        horizontal->setValue(caret.center().x() + horizontal->value() - visible.width() / 2);
}

// The selection's colours, as a plain text editor paints it (dimmed without the focus).
QTextCharFormat LineEditor::selectionFormat() const {
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextCharFormat selected;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    QStyleOption option;
    option.initFrom(this);
    // The style decides whether the selection's background runs on to the full width of the row.
    if (style()->styleHint(QStyle::SH_RichText_FullWidthSelection, &option, this))
        selected.setProperty(QTextFormat::FullWidthSelection, true);
    return selected;
}

void LineEditor::paintLine(QPainter& painter, const QTextLayout& layout, std::size_t line,
                           QPointF offset, const QTextCharFormat& selected, QRect exposed) {
    const TextPos from = std::min(anchor_, caret_);
    const TextPos to = std::max(anchor_, caret_);
    QList<QTextLayout::FormatRange> selections;
    if (from != to && from.line <= line && line <= to.line) {
        // A selection going on past the line takes in its line break, one more place.
        const qsizetype length = lineText(line).size() + 1;
        const qsizetype start = line == from.line ? from.column : 0;
        const qsizetype end = line == to.line ? to.column : length;
        if (end > start) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(start);
            range.length = static_cast<int>(end - start);
            range.format = selected;
            selections.append(range);
        }
    }
    layout.draw(&painter, offset, selections, exposed);
    if (dropCaret_ && line == dropCaret_->line)
        layout.drawCursor(&painter, offset, static_cast<int>(dropCaret_->column), 1);
    if (line != caret_.line || readOnly_)
        return;
    // While an input method is composing, the caret stands inside the composed text, which the
    // layout holds at the caret's column, and is drawn whether or not the blink has it lit.
    if (!preedit_.isEmpty())
        layout.drawCursor(&painter, offset, static_cast<int>(caret_.column) + preeditCursor_, 1);
    else if (caretShown_)
        layout.drawCursor(&painter, offset, static_cast<int>(caret_.column), 1);
}

void LineEditor::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const qreal widestBefore = layouts_.widest();
    const QPointF origin(-horizontalScrollBar()->value(), contentTop());
    QRect exposed = event->rect();
    const QRect viewportRect = viewport()->rect();
    // Patterned brushes then scroll along with the text.
    painter.setBrushOrigin(origin);
    // The right margin stays clear, as in a plain text editor.
    const int maxX = static_cast<int>(
        origin.x() + std::max<qreal>(viewportRect.width(), layouts_.widest()) - margin);
    exposed.setRight(std::min(exposed.right(), maxX));
    painter.setClipRect(exposed);

    const QTextCharFormat selected = selectionFormat();
    QPointF offset = origin;
    for (std::size_t line = topLine(); line < list_->lineCount(); ++line) {
        std::unique_ptr<QTextLayout> composing;
        if (!preedit_.isEmpty() && line == caret_.line)
            composing = layouts_.withPreedit(line, caret_.column, preedit_);
        // The reference from at() stays valid here because the height asked for next is of the
        // same line, which is kept by now. Asking for another line could empty the store.
        const QTextLayout& layout = composing ? *composing : layouts_.at(line);
        const qreal height = layouts_.height(line);
        // Lines outside the exposed part are still measured, since the place of each line is the
        // sum of the heights before it.
        if (offset.y() + height >= exposed.top() && offset.y() <= exposed.bottom())
            paintLine(painter, layout, line, offset, selected, exposed);
        offset.ry() += height;
        if (offset.y() > viewportRect.height())
            break;
    }
    // Lines laid out for the first time may be the widest yet: the bar then reaches them.
    if (layouts_.widest() > widestBefore)
        adjustScrollBars();
}

} // namespace vimtally
