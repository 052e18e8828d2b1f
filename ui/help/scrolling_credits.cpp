#include "ui/help/scrolling_credits.h"

#include "ui/help/help_markup.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace vimtally {
namespace {

constexpr int restingTop = 4;
constexpr Qt::GlobalColor textColor = Qt::black;

int heightOfA(const QFont& font) {
    return QFontMetrics(font).boundingRect(QStringLiteral("A")).height();
}

} // namespace

ScrollingCredits::ScrollingCredits(QWidget* parent) : QWidget(parent), m_stepTimer(this) {
    // Every paint covers every pixel, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_creditsFont = font();
    m_stepTimer.setTimerType(Qt::PreciseTimer);
    m_stepTimer.setInterval(m_interval);
    connect(&m_stepTimer, &QTimer::timeout, this, &ScrollingCredits::step);
    layOutLines();
}

void ScrollingCredits::setCredits(const QStringList& lines) {
    if (lines == m_credits) {
        return;
    }
    m_credits = lines;
    layOutLines();
    updateGeometry();
    update();
}

void ScrollingCredits::setCreditsFont(const QFont& font) {
    if (font == m_creditsFont) {
        return;
    }
    m_creditsFont = font;
    layOutLines();
    updateGeometry();
    update();
}

void ScrollingCredits::setBackgroundColor(const QColor& color) {
    if (color == m_backgroundColor) {
        return;
    }
    m_backgroundColor = color;
    update();
    emit backgroundColorChanged(color);
}

void ScrollingCredits::setBorderColor(const QColor& color) {
    if (color == m_borderColor) {
        return;
    }
    m_borderColor = color;
    update();
    emit borderColorChanged(color);
}

void ScrollingCredits::setShowBorder(bool show) {
    if (show == m_showBorder) {
        return;
    }
    m_showBorder = show;
    update();
    emit showBorderChanged(show);
}

void ScrollingCredits::setAnimate(bool on) {
    const bool changed = on != m_animate;
    m_animate = on;
    if (on) {
        m_scrollOffset = height() + m_textLineHeight;
        m_stepTimer.start(m_interval);
    } else {
        m_stepTimer.stop();
    }
    update();
    if (changed) {
        emit animateChanged(on);
    }
}

void ScrollingCredits::setInterval(int milliseconds) {
    if (milliseconds == m_interval || milliseconds < 1) {
        return;
    }
    m_interval = milliseconds;
    m_stepTimer.setInterval(milliseconds);
    emit intervalChanged(milliseconds);
}

void ScrollingCredits::step() {
    // Every line counts at the text font's height here, so the taller title line makes the last
    // line still visible near the top when the new pass begins.
    if (m_scrollOffset < -(int(m_credits.size()) * m_textLineHeight)) {
        m_scrollOffset = height();
        update();
        return;
    }
    --m_scrollOffset;
    // Everything inside the border moves up one pixel: the backing store shifts what it holds
    // and only the newly exposed bottom row is composed, instead of the whole box each step.
    const int inset = m_showBorder ? 1 : 0;
    scroll(0, -1, rect().adjusted(inset, inset, -inset, -inset));
}

QSize ScrollingCredits::sizeHint() const {
    ensureLinesLaidOut();
    int width = 0;
    int height = 0;
    for (const LineLayout& line : m_lines) {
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
    m_linesPixelRatio = devicePixelRatioF();
    m_textLineHeight = heightOfA(m_creditsFont);
    m_lines.clear();
    m_linesStale = true;
}

void ScrollingCredits::ensureLinesLaidOut() const {
    if (!m_linesStale) {
        return;
    }
    m_linesStale = false;
    m_lines.reserve(m_credits.size());
    for (const QString& credit : m_credits) {
        const HelpLineStyle style = parseHelpLine(credit);
        QFont font = m_creditsFont;
        if (style.bold) {
            font.setBold(true);
        }
        if (style.italic) {
            font.setItalic(true);
        }
        if (style.underline) {
            font.setUnderline(true);
        }
        if (style.pointSize) {
            font.setPixelSize(pixelSizeForPoints(*style.pointSize));
        }
        LineLayout line;
        line.width = QFontMetrics(font).horizontalAdvance(style.text);
        line.height = heightOfA(font);
        line.text = style.text;
        line.font = font;
        line.color = style.color.value_or(QColor(textColor));
        m_lines.push_back(std::move(line));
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
    if (!qFuzzyCompare(m_linesPixelRatio, ratio)) {
        layOutLines();
    }
    ensureLinesLaidOut();
    const int boxWidth = width();
    const int boxHeight = height();
    painter.fillRect(rect(), m_backgroundColor);

    int top = m_animate ? m_scrollOffset : restingTop;
    for (LineLayout& line : m_lines) {
        if (top + line.height > 0) {
            if (line.ink.isNull() && !line.text.isEmpty()) {
                line.ink =
                    drawInk(line.text, line.font, line.color, m_linesPixelRatio, &line.inkOrigin);
            }
            if (!line.ink.isNull()) {
                painter.drawImage(QPoint(boxWidth / 2 - line.width / 2, top) + line.inkOrigin,
                                  line.ink);
            }
        }
        top += line.height;
        if (top >= boxHeight) {
            break;
        }
    }

    if (m_showBorder) {
        painter.setPen(m_borderColor);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, boxWidth - 1, boxHeight - 1);
    }
}

} // namespace vimtally
