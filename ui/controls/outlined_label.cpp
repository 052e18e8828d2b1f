#include "ui/controls/outlined_label.h"

#include <QPainter>
#include <array>

namespace vimtally {

OutlinedLabel::OutlinedLabel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
}

OutlinedLabel::OutlinedLabel(const QString& text, QWidget* parent) : OutlinedLabel(parent) {
    m_text = text;
}

void OutlinedLabel::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
    emit textChanged(text);
}

void OutlinedLabel::setFontColor(const QColor& color) {
    if (color == m_fontColor)
        return;
    m_fontColor = color;
    update();
    emit fontColorChanged(color);
}

void OutlinedLabel::setOutlineColor(const QColor& color) {
    if (color == m_outlineColor)
        return;
    m_outlineColor = color;
    update();
    emit outlineColorChanged(color);
}

void OutlinedLabel::setShadowColor(const QColor& color) {
    if (color == m_shadowColor)
        return;
    m_shadowColor = color;
    update();
    emit shadowColorChanged(color);
}

void OutlinedLabel::setShadowVisible(bool visible) {
    if (visible == m_shadowVisible)
        return;
    m_shadowVisible = visible;
    update();
    emit shadowVisibleChanged(visible);
}

bool OutlinedLabel::setShadowDepth(int depth) {
    if (depth < 0 || depth > maxShadowDepth)
        return false;
    if (depth != m_shadowDepth) {
        m_shadowDepth = depth;
        update();
        emit shadowDepthChanged(depth);
    }
    return true;
}

QSize OutlinedLabel::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // The face starts at 1, 1; the outline reaches one pixel further and the shadow `depth`.
    const int extra = 2 + (m_shadowVisible ? m_shadowDepth : 0);
    return QSize(metrics.horizontalAdvance(m_text) + extra, metrics.height() + extra);
}

void OutlinedLabel::paintEvent(QPaintEvent*) {
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(font());
    // The given points are where the top of the text goes, so drop each to its baseline.
    const int ascent = fontMetrics().ascent();
    const auto drawAt = [&](int x, int y, const QColor& color) {
        painter.setPen(color);
        painter.drawText(QPoint(x, y + ascent), m_text);
    };

    if (m_shadowVisible)
        drawAt(1 + m_shadowDepth, 1 + m_shadowDepth, m_shadowColor);
    constexpr std::array<QPoint, 4> diagonals{QPoint(0, 0), QPoint(2, 0), QPoint(0, 2),
                                              QPoint(2, 2)};
    for (const QPoint& corner : diagonals)
        drawAt(corner.x(), corner.y(), m_outlineColor);
    drawAt(1, 1, m_fontColor);
}

} // namespace vimtally
