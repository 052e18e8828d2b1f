#include "ui/help/scrolling_credits.h"

#include "ui/accessible_updates.h"
#include "ui/help/help_markup.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

namespace vimtally {
namespace {

constexpr int restingTop = 4;
constexpr Qt::GlobalColor textColor = Qt::black;

int heightOfA(const QFont& font) {
    return QFontMetrics(font).boundingRect(QStringLiteral("A")).height();
}

} // namespace

ScrollingCredits::ScrollingCredits(QWidget* parent) : QWidget(parent), stepTimer_(this) {
    // Every paint covers every pixel, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    creditsFont_ = font();
    stepTimer_.setTimerType(Qt::PreciseTimer);
    stepTimer_.setInterval(interval_);
    connect(&stepTimer_, &QTimer::timeout, this, &ScrollingCredits::step);
    setFocusPolicy(Qt::StrongFocus);
    layOutLines();
}

void ScrollingCredits::setCredits(const QStringList& lines) {
    if (lines == credits_)
        return;
    credits_ = lines;
    layOutLines();
    updateGeometry();
    update();
    announceNameChange(this);
}

void ScrollingCredits::setCreditsFont(const QFont& font) {
    if (font == creditsFont_)
        return;
    creditsFont_ = font;
    layOutLines();
    updateGeometry();
    update();
}

void ScrollingCredits::setBackgroundColor(const QColor& color) {
    if (color == backgroundColor_)
        return;
    backgroundColor_ = color;
    update();
}

void ScrollingCredits::setBorderColor(const QColor& color) {
    if (color == borderColor_)
        return;
    borderColor_ = color;
    update();
}

void ScrollingCredits::setShowBorder(bool show) {
    if (show == showBorder_)
        return;
    showBorder_ = show;
    update();
}

void ScrollingCredits::setAnimate(bool on) {
    animate_ = on;
    paused_ = false;
    if (on) {
        scrollOffset_ = height() + textLineHeight_;
        stepTimer_.start(interval_);
    } else {
        stepTimer_.stop();
    }
    update();
}

void ScrollingCredits::setInterval(int milliseconds) {
    if (milliseconds == interval_ || milliseconds < 1)
        return;
    interval_ = milliseconds;
    stepTimer_.setInterval(milliseconds);
}

void ScrollingCredits::setPaused(bool paused) {
    if (!animate_ || paused == paused_)
        return;
    paused_ = paused;
    if (paused)
        stepTimer_.stop();
    else
        stepTimer_.start(interval_);
}

void ScrollingCredits::scrollBy(int pixels) {
    if (!animate_ || pixels == 0)
        return;
    // A pass runs from the bottom edge up to the whole text above the top; by hand it wraps
    // round at both ends.
    const int top = height() + textLineHeight_; // where a pass starts
    const int bottom = -(int(credits_.size()) * textLineHeight_);
    const int length = top - bottom + 1;
    scrollOffset_ = bottom + ((scrollOffset_ - pixels - bottom) % length + length) % length;
    update();
}

void ScrollingCredits::wheelEvent(QWheelEvent* event) {
    if (!animate_) {
        event->ignore();
        return;
    }
    // Three lines a notch, as a text view scrolls.
    wheelRemainder_ += event->angleDelta().y();
    const int notches = wheelRemainder_ / 120;
    wheelRemainder_ -= notches * 120;
    scrollBy(-notches * 3 * textLineHeight_);
    event->accept();
}

void ScrollingCredits::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        setPaused(!paused_);
    QWidget::mousePressEvent(event);
}

void ScrollingCredits::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
        setPaused(!paused_);
        break;
    case Qt::Key_Up:
        scrollBy(-textLineHeight_);
        break;
    case Qt::Key_Down:
        scrollBy(textLineHeight_);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ScrollingCredits::focusInEvent(QFocusEvent* event) {
    keyboardFocus_ =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void ScrollingCredits::focusOutEvent(QFocusEvent* event) {
    keyboardFocus_ = false;
    update();
    QWidget::focusOutEvent(event);
}

void ScrollingCredits::step() {
    // Every line counts at the text font's height here, so the taller title line makes the last
    // line still visible near the top when the new pass begins.
    if (scrollOffset_ < -(int(credits_.size()) * textLineHeight_)) {
        scrollOffset_ = height();
        update();
        return;
    }
    --scrollOffset_;
    // Everything inside the border moves up one pixel: the backing store shifts what it holds
    // and only the newly exposed bottom row is composed, instead of the whole box each step.
    const int inset = showBorder_ || keyboardFocus_ ? 1 : 0;
    scroll(0, -1, rect().adjusted(inset, inset, -inset, -inset));
}

QSize ScrollingCredits::sizeHint() const {
    ensureLinesLaidOut();
    int width = 0;
    int height = 0;
    for (const LineLayout& line : lines_) {
        width = std::max(width, line.width);
        height += line.height;
    }
    return QSize(width + 2 * restingTop, height + 2 * restingTop);
}

int ScrollingCredits::pixelSizeForPoints(int points) {
    return qRound(points * 96.0 / 72.0);
}

// The window's backing store is the off-screen image: the frame is composed there and the
// platform copies it to the screen in one step. Composing into an image of our own first would
// add a full-frame copy to every scroll step.
void ScrollingCredits::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRect(event->rect());
    compose(painter);
}

void ScrollingCredits::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void ScrollingCredits::layOutLines() {
    linesPixelRatio_ = devicePixelRatioF();
    textLineHeight_ = heightOfA(creditsFont_);
    lines_.clear();
    linesStale_ = true;
}

void ScrollingCredits::ensureLinesLaidOut() const {
    if (!linesStale_)
        return;
    linesStale_ = false;
    lines_.reserve(credits_.size());
    for (const QString& credit : credits_) {
        const HelpLineStyle style = parseHelpLine(credit);
        QFont font = creditsFont_;
        if (style.bold)
            font.setBold(true);
        if (style.italic)
            font.setItalic(true);
        if (style.underline)
            font.setUnderline(true);
        if (style.pointSize)
            font.setPixelSize(pixelSizeForPoints(*style.pointSize));
        LineLayout line;
        line.width = QFontMetrics(font).horizontalAdvance(style.text);
        line.height = heightOfA(font);
        line.text = style.text;
        line.font = font;
        line.color = style.color.value_or(QColor(textColor));
        lines_.push_back(std::move(line));
    }
}

// Shaping and rasterising text is the costly part of a frame, so each line is drawn once here
// and a scroll step only blends the visible lines' images.
QImage ScrollingCredits::drawInk(const QString& text, const QFont& font, const QColor& color,
                                 qreal pixelRatio, QPoint* origin) {
    const QFontMetrics metrics(font);
    // The glyphs may reach beyond the advance and the line box (italic overhang, accents), and
    // smoothing adds a pixel; the image covers all of it.
    const QRect inkBox = metrics.tightBoundingRect(text).translated(0, metrics.ascent());
    const QRect lineBox(0, 0, metrics.horizontalAdvance(text), metrics.height());
    const QRect area = inkBox.united(lineBox).adjusted(-2, -2, 2, 2);
    *origin = area.topLeft();

    QImage image(area.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(-area.left(), metrics.ascent() - area.top(), text);
    return image;
}

void ScrollingCredits::compose(QPainter& painter) {
    const qreal ratio = devicePixelRatioF();
    if (!qFuzzyCompare(linesPixelRatio_, ratio))
        layOutLines();
    ensureLinesLaidOut();
    const int boxWidth = width();
    const int boxHeight = height();
    painter.fillRect(rect(), backgroundColor_);

    int top = animate_ ? scrollOffset_ : restingTop;
    for (LineLayout& line : lines_) {
        if (top + line.height > 0) {
            if (line.ink.isNull() && !line.text.isEmpty())
                line.ink =
                    drawInk(line.text, line.font, line.color, linesPixelRatio_, &line.inkOrigin);
            if (!line.ink.isNull())
                painter.drawImage(QPoint(boxWidth / 2 - line.width / 2, top) + line.inkOrigin,
                                  line.ink);
        }
        top += line.height;
        if (top >= boxHeight)
            break;
    }

    // Whole pixels, not a pen's lines: on a denser screen a pen's line lands half a pixel up and
    // left, inside the area that scrolls, and every step would leave a stripe of it behind.
    if (showBorder_ || keyboardFocus_) {
        const QColor border = keyboardFocus_ ? palette().color(QPalette::Highlight) : borderColor_;
        painter.fillRect(0, 0, boxWidth, 1, border);
        painter.fillRect(0, boxHeight - 1, boxWidth, 1, border);
        painter.fillRect(0, 0, 1, boxHeight, border);
        painter.fillRect(boxWidth - 1, 0, 1, boxHeight, border);
    }
}

} // namespace vimtally
